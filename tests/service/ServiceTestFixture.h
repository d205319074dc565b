#pragma once

#include "../shell/MainWindowFixture.h"

#include "SimulatorProcess.h"
#include "instrument/InstrumentCommands.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

// A main window talking to the simulator (or to no instrument) for the service dialogs.
class ServiceDialogTest : public MainWindowFixture {
protected:
    halvex::test::SimulatorProcess sim;

    void SetUp() override {}

    // A main window connected to a simulator started with these options; the log starts empty.
    void connectTo(const QStringList &options = {})
    {
        ASSERT_TRUE(sim.start(QStringList{"--no-noise"} + options));
        devices = {sim.devicePath()};
        main = makeMain();
        main->mmuOperationConnect();
        ASSERT_TRUE(main->ConnectFlag) << dialogs->messages().join(QLatin1Char('|')).toStdString();
        sim.clearLog();
    }
    // A main window with no serial port at all.
    void withoutInstrument() { main = makeMain(); }

    // Moves the instrument and the program's idea of it to a wavelength, then forgets the log.
    void standAt(double wavelength)
    {
        double wl = wavelength;
        ASSERT_TRUE(main->instrument().CmdSetWL(wl));
        main->instrumentState().FrmMainWaveLength = wavelength;
        main->ToolsBarWaveLength(wavelength);
        sim.clearLog();
        dialogs->shown.clear();
    }

    // Commands sent, without the sampling timer's readings.
    QStringList sentWithoutReadings() const
    {
        QStringList out = sim.commands();
        out.removeAll(QStringLiteral("ge 10"));
        return out;
    }

    // Texts of the information boxes titled with a caption (the main window's own are left out).
    QStringList messagesTitled(const QString &title) const
    {
        QStringList out;
        for (const ScriptedCommonDialog::Shown &s : dialogs->shown)
            if ((s.kind == QLatin1String("information") || s.kind == QLatin1String("notice")) && s.title == title)
                out << s.text;
        return out;
    }

    QString readout(int id) const { return main->commandBars().editBox(id)->text(); }

    template <typename T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *c = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// Calls `probe` each time the user interface processes its events (around every instrument
// transaction and during pauses) until the object is destroyed.
class EventProbe {
public:
    explicit EventProbe(std::function<void()> probe)
    {
        QObject::connect(&m_timer, &QTimer::timeout, std::move(probe));
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// Calls `probe` the moment `widget` is greyed, each time, whether or not the event loop turns
// while it stays greyed (a pause on the tests' fast wait clock may pass without a turn).
class GreyingProbe : public QObject {
public:
    GreyingProbe(QWidget &widget, std::function<void()> probe) : m_widget(widget), m_probe(std::move(probe))
    {
        m_widget.installEventFilter(this);
    }
    ~GreyingProbe() override { m_widget.removeEventFilter(this); }
    GreyingProbe(const GreyingProbe &) = delete;
    GreyingProbe &operator=(const GreyingProbe &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_widget && event->type() == QEvent::EnabledChange && !m_widget.isEnabled())
            m_probe();
        return false;
    }

private:
    QWidget &m_widget;
    std::function<void()> m_probe;
};

// Calls `probe` each time this thread's event loop is about to wait for events (work running
// beside it), never in a break that only takes what has come.
class WaitProbe {
public:
    explicit WaitProbe(std::function<void()> probe)
    {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &m_context,
                         std::move(probe));
    }

private:
    QObject m_context;
};

// The captions of the pop-up menu that `open` shows, which is then closed; none when none shows.
inline QStringList PopupShownBy(const std::function<void()> &open)
{
    QStringList captions;
    EventProbe probe([&captions] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup || !captions.isEmpty())
            return;
        for (QAction *a : popup->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        popup->close();
    });
    open();
    return captions;
}

// Waits, from inside a modal dialog's event loop, until the active modal dialog satisfies
// `ready`, then runs `act` on it. A dialog that never gets ready is closed after 20 s and the
// test fails.
inline void WhenModal(std::function<bool(QWidget &)> ready, std::function<void(QWidget &)> act)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool timedOut = clock->elapsed() > 20000;
        if (!(modal && ready(*modal)) && !timedOut)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (modal && !timedOut) {
            act(*modal);
        } else {
            ADD_FAILURE() << "no modal dialog got ready";
            if (modal)
                modal->close();
        }
    });
    timer->start(10);
}
