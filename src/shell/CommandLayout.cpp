/*
 * Maps command numbers to caption strings and key shortcuts, and holds the static menu and toolbar
 * layouts. The layouts are built once on first call and returned by reference. Each item is {id,
 * beginGroup, children}: a true second field starts a new group, and children make a submenu.
 */
#include "shell/CommandLayout.h"

namespace halvex {

int CaptionString(int command)
{
    switch (command) {
    case CmdSlitWidth: return 1800;
    case CmdAutoSampler: return 1900;
    // Only the two named commands take another caption string; every other command uses its own
    // number as the string number.
    default: return command;
    }
}

QList<QKeySequence> CommandKeys(int command)
{
    switch (command) {
    case 102: return QKeySequence::keyBindings(QKeySequence::New);
    case 109: return QKeySequence::keyBindings(QKeySequence::Open);
    case 110: return QKeySequence::keyBindings(QKeySequence::Save);
    case 113: {
        // Ctrl+W and Ctrl+F4 on every desktop (some bind only one of them to Close).
        QList<QKeySequence> close = QKeySequence::keyBindings(QKeySequence::Close);
        // Keys the platform already binds are kept first. If only Ctrl+F4 is bound, Ctrl+W is
        // added after it, with no duplicates.
        for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)})
            if (!close.contains(key))
                close.append(key);
        return close;
    }
    case 116: return QKeySequence::keyBindings(QKeySequence::Print);
    case 317: return QKeySequence::keyBindings(QKeySequence::Copy);
    case 117: {
        const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
        // Some platforms bind no Quit key, and then Ctrl+Q is used.
        return quit.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quit;
    }
    // Every other command has no shortcut.
    default: return {};
    }
}

const std::vector<MenuLayout> &MenuBarLayout()
{
    // The function-local static is initialised once, on first call. The CmdWindowList entry of the
    // Window menu is filled by CommandBars when that menu opens.
    static const std::vector<MenuLayout> menus = {
        {101,
         {{102},
          {103, false, {{121}, {104}, {105}, {106}, {107}, {108}}},
          {109, true},
          {110},
          {111},
          {112, false, {{118}, {119}, {120}}},
          {113},
          {114},
          {115, true},
          {116},
          {117, true}}},
        {201, {{202}, {204}, {203}, {205}, {206}, {207}, {209, true}, {210, true}}},
        {301,
         {{302},       {303},       {304, true}, {305},       {313, true},          {317, true},
          {330, true}, {331},       {332},       {314, true}, {315},                {306, true},
          {307},       {308, true}, {309, true}, {310, true}, {311, true},          {CmdSlitWidth, true},
          {CmdAutoSampler, true},   {316, true}}},
        {401,
         {{402},
          {403},
          {404, true},
          {405, true},
          {411, true, {{406}, {407}, {408}, {409}}},
          {410, true},
          {412, true}}},
        {501, {{502}, {503, true}, {504}, {CmdWindowList, true}}},
        {601, {{602}, {603}}},
    };
    return menus;
}

const std::vector<ToolbarLayout> &ToolbarLayouts()
{
    // There are three bars here; the fourth, with its edit boxes, is built in code by CommandBars.
    // A true first item adds no leading separator there.
    static const std::vector<ToolbarLayout> bars = {
        {202, {{102}, {121, true}, {104}, {105}, {106}, {107}, {108}, {109, true}, {110, true}, {116, true}}},
        {203, {{402, true}, {403}, {404, true}, {405, true}, {406, true}, {407}, {408}, {409}, {410, true}}},
        {204,
         {{302}, {303}, {304, true}, {305}, {330, true}, {331}, {332}, {306, true}, {307}, {308, true}, {313, true},
          {317, true}, {314, true}, {315, true}, {316, true}}},
    };
    return bars;
}

} // namespace halvex
