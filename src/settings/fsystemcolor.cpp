/*
 * Builds a modal picker of sixteen desktop colours, each painted from platform::systemColourValue
 * for its index, with that value stored on the label as a dynamic property. The dialog filters
 * mouse releases on those labels, so a click goes through Swatch_Click into m_chosen, the preview
 * and the name label. OK hands m_chosen to a registered FSet and accepts; Storno only rejects.
 */
#include "settings/fsystemcolor.h"

#include "app/windowregistry.h"
#include "platform/colours.h"
#include "settings/fset.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace almarin {

namespace {

// One row per selectable label; the table's order is also the grid order and the order of the
// member pointers bound in the constructor.
struct Swatch
{
    const char* name;    // the label's design name
    const char* caption; // the colour's name as shown
    int index;           // system colour index
};

// Label16 is absent because it is the preview, not a choice; Label17 is the sixteenth swatch and
// fills the last grid cell.
constexpr Swatch kSwatches[] = {
    {"Label1", "Menu Bar", 0x04},
    {"Label2", "Světlý stín", 0x16},
    {"Label3", "Popisky", 0x18},
    {"Label4", "Popisky Text", 0x17},
    {"Label5", "Prostorové objekty", 0x0F},
    {"Label6", "Text prostorových objektů", 0x12},
    {"Label7", "Menu Text", 0x07},
    {"Label8", "Text Okna", 0x08},
    {"Label9", "Vybraný Pozadí", 0x0D},
    {"Label10", "Vybraný Text", 0x0E},
    {"Label11", "Neaktivní záhlavý Text", 0x13},
    {"Label12", "Aktívní záhlavý", 0x02},
    {"Label13", "Tmavý stín", 0x15},
    {"Label14", "Aktivní záhlavý Text", 0x09},
    {"Label15", "Neaktivní záhlavý", 0x03},
    {"Label17", "Pozadí Oken", 0x05},
};

// Marks a label as a selectable swatch and carries its colour value; the event filter ignores
// labels without it.
const char* const kValueProperty = "systemColour";

// The swatch shows its colour resolved in the desktop's palette now, with its name in a
// colour that stays readable on it.
void paintSwatch(QLabel* label, qint32 value)
{
    const QColor colour = platform::colourFromValue(value);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    // Lightness runs 0 to 255, so a background of lightness 40 gets white text and one of 200 gets
    // black.
    palette.setColor(QPalette::WindowText, colour.lightness() < 128 ? Qt::white : Qt::black);
    label->setPalette(palette);
    // Without auto fill a QLabel does not paint its Window colour, and the background would not
    // change.
    label->setAutoFillBackground(true);
}

} // namespace

FSystemColor::FSystemColor(QWidget* parent) : QDialog(parent), m_chosen(platform::kButtonFace)
{
    setObjectName(QStringLiteral("FSystémColor"));
    setWindowTitle(QStringLiteral("Barva - Systém"));
    QFont own = font();
    own.setFamily(QStringLiteral("Comic Sans MS"));
    setFont(own);

    auto* grid = new QGridLayout;
    // Position i must name the member for kSwatches[i]; reordering either list alone binds the
    // pointers to the wrong labels.
    QLabel** const labels[] = {&Label1, &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,
                               &Label9, &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label17};
    for (size_t i = 0; i < std::size(kSwatches); ++i) {
        auto* swatch = new QLabel(QString::fromUtf8(kSwatches[i].caption), this);
        swatch->setObjectName(QString::fromUtf8(kSwatches[i].name));
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        swatch->setMinimumSize(170, 24);
        swatch->setAlignment(Qt::AlignCenter);
        const qint32 value = platform::systemColourValue(kSwatches[i].index);
        swatch->setProperty(kValueProperty, value);
        paintSwatch(swatch, value);
        // The dialog watches each swatch itself, since a QLabel has no click signal.
        swatch->installEventFilter(this);
        *labels[i] = swatch;
        // Two columns: i = 5 lands in row 2, column 1, and the sixteen swatches fill eight rows.
        grid->addWidget(swatch, int(i) / 2, int(i) % 2);
    }

    // The preview gets no kValueProperty, so clicking it selects nothing; it starts with the
    // initial chosen value, which OK hands over if no swatch is clicked.
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setFrameShape(QFrame::Panel);
    Label16->setFrameShadow(QFrame::Sunken);
    Label16->setMinimumSize(80, 40);
    paintSwatch(Label16, m_chosen);
    Label18 = new QLabel(this);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setMinimumWidth(180);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Storno"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label16);
    bottom->addWidget(Label18, 1);
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &FSystemColor::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FSystemColor::Command2_Click);
}

bool FSystemColor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* swatch = qobject_cast<QLabel*>(watched);
        // The property check passes over the preview and the name label; returning true keeps the
        // release from reaching the swatch.
        if (swatch && swatch->property(kValueProperty).isValid()) {
            Swatch_Click(swatch);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FSystemColor::Swatch_Click(QLabel* swatch)
{
    m_chosen = swatch->property(kValueProperty).toInt();
    paintSwatch(Label16, m_chosen);
    Label18->setText(swatch->text());
}

void FSystemColor::Command1_Click()
{
    // The settings dialog decides by its current tab what the colour is for.
    if (FSet* settings = WindowRegistry::instance().find<FSet>())
        settings->takeSystemColour(m_chosen);
    // The dialog accepts even when no FSet window is registered; the colour then stays only in
    // chosenColour().
    accept();
}

void FSystemColor::Command2_Click()
{
    reject();
}

} // namespace almarin
