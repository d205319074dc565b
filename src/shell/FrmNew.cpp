#include "shell/FrmNew.h"

#include "app/NumberText.h"
#include "app/Twips.h"
#include "documents/common/CommandIcons.h"
#include "resources/StringTable.h"
#include "shell/CommandLayout.h"
#include "shell/FrmMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace halvex {
namespace {

constexpr PlainKey kFileType{"New File", "File Type"};

// The kinds in screen order: the number kept in the settings, the caption and description
// strings and the icon's position (from 1) in the big image list.
struct GuideType {
    int number;
    int captionString;
    int descriptionString;
    int bigImagePosition;
};

constexpr GuideType kTypes[FrmNew::kTypeCount] = {
    {6, 121, 1084, 1}, {1, 104, 1085, 3}, {2, 105, 1086, 4}, {3, 106, 1087, 5}, {4, 107, 1088, 6}, {5, 108, 1089, 7},
};

// The main window's creation operation of a kind.
void createDocument(FrmMain &main, int number)
{
    switch (number) {
    case 1: main.mmuNewFileQua(); break;
    case 2: main.mmuNewFileTS(); break;
    case 3: main.mmuNewFileWLS(); break;
    case 4: main.mmuNewFileMulti(); break;
    case 5: main.mmuNewFileDNA(); break;
    case 6: main.mmuNewFileBasic(); break;
    default: break;
    }
}

constexpr int kIconPixels = 32;
constexpr int kDescriptionWidthTwips = 2850; // the description wraps inside it

// The screen position of a stored number; anything else is quantitation.
int indexOfNumber(int64_t number)
{
    for (int i = 0; i < FrmNew::kTypeCount; ++i)
        if (kTypes[i].number == number)
            return i;
    return 1;
}

} // namespace

FrmNew::FrmNew(FrmMain &main)
    : ShellDialog(&main, main.uiFont())
    , m_main(main)
    , m_imageIcon(new QLabel)
    , m_contextLabel(new QLabel)
{
    setWindowTitle(ResString(1079));
    auto *frameSelect = new QGroupBox(ResString(1080));
    auto *selectLayout = new QVBoxLayout(frameSelect);
    for (int i = 0; i < kTypeCount; ++i) {
        m_options[size_t(i)] = new QRadioButton(ResString(kTypes[i].captionString));
        selectLayout->addWidget(m_options[size_t(i)]);
        connect(m_options[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optionSelected(i);
        });
    }
    selectLayout->addStretch();

    auto *frameNote = new QGroupBox(ResString(1081));
    auto *noteLayout = new QGridLayout(frameNote);
    m_imageIcon->setFixedSize(kIconPixels, kIconPixels);
    m_contextLabel->setWordWrap(true);
    m_contextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contextLabel->setFixedWidth(TwipsToPixels(kDescriptionWidthTwips));
    noteLayout->addWidget(m_imageIcon, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    noteLayout->addWidget(m_contextLabel, 0, 1);
    noteLayout->setRowStretch(1, 1);

    auto *newCmd = new QPushButton(ResString(712));
    auto *closeCmd = new QPushButton(ResString(713));
    connect(newCmd, &QPushButton::clicked, this, &FrmNew::NewCmd_Click);
    connect(closeCmd, &QPushButton::clicked, this, &FrmNew::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(frameNote, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(newCmd);
    buttons->addWidget(closeCmd);
    right->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addWidget(frameSelect);
    top->addLayout(right);
    setDefaultButton(newCmd); // once it is the dialog's

    const QString stored = main.settings().read(kFileType);
    const int64_t number =
        ParseWhole(stored, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()).value_or(0);
    m_options[size_t(indexOfNumber(number))]->setChecked(true);
    fixSizeAndCentre();
}

// Shows the kind's icon and description and remembers the pick at once.
void FrmNew::optionSelected(int index)
{
    const GuideType &type = kTypes[index];
    const std::vector<int> &big = ImageListBig();
    if (type.bigImagePosition >= 1 && size_t(type.bigImagePosition) <= big.size()) {
        const QIcon icon = CommandIcon(big[size_t(type.bigImagePosition - 1)], true);
        if (!icon.isNull())
            m_imageIcon->setPixmap(icon.pixmap(kIconPixels, kIconPixels));
    }
    m_contextLabel->setText(ResString(type.descriptionString));
    m_main.settings().write(kFileType, QString::number(type.number));
}

// Hidden first, so that the new document's settings dialog does not open over the guide.
void FrmNew::NewCmd_Click()
{
    hide();
    for (int i = 0; i < kTypeCount; ++i) {
        if (m_options[size_t(i)]->isChecked()) {
            createDocument(m_main, kTypes[i].number);
            break;
        }
    }
    accept();
}

} // namespace halvex
