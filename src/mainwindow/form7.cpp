// The main window: its controls, their layout, the wiring of their events and the
// order in which a new window is built.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/datafolder.h"
#include "core/datetext.h"
#include "core/settingkeys.h"
#include "app/startup.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/datacontrol.h"
#include "mainwindow/statusbar.h"
#include "platform/clock.h"
#include "platform/monthcalendar.h"
#include "settings/ftool.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace almarin {

namespace {

constexpr int kTimer1Interval = 380;
constexpr int kTimer2Interval = 500;
constexpr int kRecordTextLength = 50;
constexpr int kCalendarWidth = 250;
constexpr int kCalendarHeight = 190;
const QString kDiarySource = QStringLiteral("Deník");

// A widget inside a frame keeps its own font and colours when the frame's caption gets
// another font or text colour (a frame passes both on to what it holds otherwise).
void keepOwnLook(QWidget* widget)
{
    QFont font = QApplication::font(widget);
    font.setResolveMask(QFont::AllPropertiesResolved);
    widget->setFont(font);
    QPalette palette = QApplication::palette(widget);
    palette.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(palette);
}

// The caption of the record frame for every day of a year, as the window shows them when
// a day has no record.
QStringList frameCaptionsOfYear(int year, const QString& format)
{
    const QDate firstDay(year, 1, 1);
    const QLocale locale;
    QStringList captions;
    captions.reserve(firstDay.daysInYear());
    for (QDate day = firstDay; day.year() == year; day = day.addDays(1))
        captions.append(QStringLiteral("Záznam pro den: ") + FormatDate(day, format, locale) +
                        QStringLiteral(" Nenalezen."));
    return captions;
}

} // namespace

Form7::Form7(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(kAppTitle);
    // A desk window of fixed size: it can be minimised, not maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    endProgram = [] { EndProgram(); };
    // The diary is read on a worker thread while the controls are built; the load step
    // takes it (it opens the table afresh should the folder have changed meanwhile).
    std::future<OpenedTable> diary =
        DataControl::openAhead(DataFilePath(DataFolder(), kDiarySource + QStringLiteral(".dbf")));
    createControls();
    createLayout();
    createMenus();
    connectMenus();
    connectSearchAndWeek();
    connectControls();
    runCreationSteps();
    openDiary(std::move(diary));
    Form_Load();
    Timer1->start();
    Timer2->start();
}

Form7::~Form7()
{
    // The record set stores a pending edit when it goes; the window is gone by then.
    disconnect(Data1, nullptr, this, nullptr);
}

void Form7::createControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    setCentralWidget(central);

    // The background picture lies under every other control.
    Image2 = new QLabel(central);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->hide();

    Calendar1 = new platform::MonthCalendar(central);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(kDiarySource);

    Frame1 = new QGroupBox(QStringLiteral("Záznam pro den:"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QGroupBox(QStringLiteral("Statistika pro dnešek:"), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    for (QGroupBox* frame : {Frame1, Frame2})
        frame->setAutoFillBackground(true);

    for (int i = 0; i < 2; ++i) {
        txtFields[i] = new QLineEdit(Frame1);
        txtFields[i]->setObjectName(QStringLiteral("txtFields%1").arg(i));
    }
    txtFields[0]->setAlignment(Qt::AlignCenter);
    txtFields[1]->setMaxLength(kRecordTextLength);
    const char* labelTexts[3] = {"Datum:", "Upozornit:", "Záznam:"};
    for (int i = 0; i < 3; ++i) {
        lblLabels[i] = new QLabel(QString::fromUtf8(labelTexts[i]), Frame1);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels%1").arg(i));
    }
    const auto makeCheck = [](QWidget* parent, const char* name, const QString& text) {
        auto* box = new QCheckBox(text, parent);
        box->setObjectName(QString::fromUtf8(name));
        return box;
    };
    Check1 = makeCheck(Frame1, "Check1", QStringLiteral("B"));
    Check2 = makeCheck(Frame1, "Check2", QString());
    Check3 = makeCheck(Frame1, "Check3", QStringLiteral("I"));
    const auto makeButton = [](QWidget* parent, const char* name, const QString& text) {
        auto* button = new QPushButton(text, parent);
        button->setObjectName(QString::fromUtf8(name));
        button->setAutoDefault(false);
        return button;
    };
    Command1 = makeButton(central, "Command1", QStringLiteral("Dnes"));
    Command2 = makeButton(central, "Command2", QStringLiteral(">"));
    Command3 = makeButton(central, "Command3", QStringLiteral("<"));
    Command4 = makeButton(Frame1, "Command4", QStringLiteral("Tabulka"));
    Command5 = makeButton(Frame1, "Command5", QStringLiteral("Nový"));
    Command6 = makeButton(Frame1, "Command6", QStringLiteral("Vymazat"));

    Slider1 = new QSlider(Qt::Horizontal, central);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(1, 31);
    Slider1->setPageStep(7);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);

    const auto makeLabel = [](QWidget* parent, const char* name, const QString& text) {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QString::fromUtf8(name));
        return label;
    };
    Label1 = makeLabel(central, "Label1", QStringLiteral("Jméno"));
    Label2 = makeLabel(central, "Label2", QStringLiteral("Svátek má:"));
    Label4 = makeLabel(Frame2, "Label4", QString());
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5 = makeLabel(central, "Label5",
                       QString(kMakerWebSite).remove(QStringLiteral("http://")).remove(QLatin1Char('/')));
    Label5->setCursor(Qt::PointingHandCursor);
    QFont linkFont = Label5->font();
    linkFont.setUnderline(true);
    Label5->setFont(linkFont);
    QPalette linkPalette = Label5->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label5->setPalette(linkPalette);
    Image1 = makeLabel(central, "Image1", QString());
    Image1->setFixedSize(32, 32);
    Image1->setAlignment(Qt::AlignCenter);

    StatusBar1 = new StatusBar(this);
    setStatusBar(StatusBar1);
    StatusBar1->setPanelText(1, QStringLiteral("Aktivovány tyto funkce klávesnice:"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Interval);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kTimer2Interval);
    m_idleStore = new QTimer(this);
    m_idleStore->setObjectName(QStringLiteral("IdleStore"));
    m_idleStore->setSingleShot(true);
    m_idleStore->setInterval(kIdleStoreDelay);

    // The frames' captions take fonts and colours of their own (settings); what they
    // hold keeps the window's.
    for (QGroupBox* frame : {Frame1, Frame2}) {
        const auto children = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* child : children)
            keepOwnLook(child);
    }
    // The font boxes show what they switch.
    QFont boldCaption = Check1->font();
    boldCaption.setBold(true);
    Check1->setFont(boldCaption);
    QFont italicCaption = Check3->font();
    italicCaption.setItalic(true);
    Check3->setFont(italicCaption);
}

void Form7::createLayout()
{
    QWidget* central = centralWidget();

    // The record of the selected day.
    auto* recordGrid = new QGridLayout(Frame1);
    recordGrid->setContentsMargins(8, 6, 8, 8);
    recordGrid->setHorizontalSpacing(6);
    recordGrid->setVerticalSpacing(5);
    recordGrid->addWidget(lblLabels[0], 0, 0);
    recordGrid->addWidget(txtFields[0], 0, 1, 1, 2);
    auto* alertRow = new QHBoxLayout;
    alertRow->setSpacing(4);
    alertRow->addStretch(1);
    alertRow->addWidget(lblLabels[1]);
    alertRow->addWidget(Check2);
    recordGrid->addLayout(alertRow, 0, 3, 1, 2);
    recordGrid->addWidget(lblLabels[2], 1, 0);
    recordGrid->addWidget(txtFields[1], 1, 1, 1, 4);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(4);
    buttonRow->addWidget(Command5);
    buttonRow->addWidget(Command6);
    buttonRow->addWidget(Command4);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Check1);
    buttonRow->addWidget(Check3);
    recordGrid->addLayout(buttonRow, 2, 0, 1, 5);
    recordGrid->setColumnStretch(1, 1);
    recordGrid->setColumnStretch(2, 1);
    txtFields[0]->setMinimumWidth(
        txtFields[0]->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 16);
    txtFields[1]->setMinimumWidth(txtFields[1]->fontMetrics().averageCharWidth() * 36);

    // The statistics of the day the window was opened on.
    auto* statisticsBox = new QVBoxLayout(Frame2);
    statisticsBox->setContentsMargins(8, 4, 8, 6);
    statisticsBox->addWidget(Label4);

    // Day navigation and the name day under the calendar.
    auto* stepRow = new QHBoxLayout;
    stepRow->setSpacing(4);
    Command3->setFixedWidth(Command3->fontMetrics().horizontalAdvance(QStringLiteral("<<<")) + 16);
    Command2->setFixedWidth(Command3->width());
    stepRow->addWidget(Command3);
    stepRow->addWidget(Command1, 1);
    stepRow->addWidget(Command2);

    auto* nameDayRow = new QHBoxLayout;
    nameDayRow->setSpacing(6);
    nameDayRow->addWidget(Image1);
    nameDayRow->addWidget(Label2);
    nameDayRow->addWidget(Label1, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(Calendar1, 1);
    left->addLayout(stepRow);
    left->addWidget(Slider1);
    left->addLayout(nameDayRow);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(Frame1);
    right->addWidget(Frame2, 1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);

    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(8, 6, 8, 2);
    outer->setSpacing(2);
    outer->addLayout(columns, 1);
    outer->addWidget(Label5, 0, Qt::AlignHCenter);

    Calendar1->setMinimumSize(kCalendarWidth, kCalendarHeight);
    Label4->setMinimumHeight(Label4->fontMetrics().lineSpacing() * 6);
    central->installEventFilter(this);
}

// A desk window of fixed size that follows its contents (fonts, the status bar shown or
// not). The size is settled before the window is first shown: a window that changes its
// size while it is being mapped loses the placement of its frame on some window systems.
void Form7::fitToContents()
{
    // The calendar is wide enough for its day names in the length it shows them.
    int widest = 0;
    const QFontMetrics metrics(Calendar1->grid()->font());
    const QLocale::FormatType length =
        Calendar1->dayLength() == 2 ? QLocale::LongFormat : QLocale::ShortFormat;
    for (int day = 1; day <= 7; ++day)
        widest = qMax(widest, metrics.horizontalAdvance(Calendar1->locale().standaloneDayName(day, length)));
    Calendar1->setMinimumWidth(qMax(kCalendarWidth, 7 * (widest + 14)));
    Frame1->setMinimumWidth(widestFrameCaption());

    layout()->activate();
    const QSize size = sizeHint();
    if (size != minimumSize() || size != maximumSize())
        setFixedSize(size);
}

int Form7::widestFrameCaption()
{
    const QString format = keys::DateFormat.read();
    const QString key = format + QLatin1Char('|') + Frame1->font().toString();
    if (key == m_captionWidthKey)
        return m_captionWidth;
    // Every day of a year shows every day and month name the format can produce. Shaping
    // every caption is slow, so each is first estimated from the advances of its
    // characters; only the captions close to the widest estimate are measured exactly
    // (the first of the widest wins). The margin is far wider than what kerning or
    // rounding can move a caption of this length.
    const QFontMetrics metrics(Frame1->font());
    const QFontMetricsF estimateMetrics(Frame1->font());
    const int year = platform::clock().today().year();
    QStringList captions;
    if (m_captionsAhead.texts.valid() && m_captionsAhead.year == year && m_captionsAhead.format == format)
        captions = m_captionsAhead.texts.get();
    else
        captions = frameCaptionsOfYear(year, format);
    m_captionsAhead = {};
    // Advances of the Latin letters in a table, of the rest in a hash; -1 is not measured yet.
    std::array<qreal, 0x250> latinAdvances;
    latinAdvances.fill(-1);
    QHash<char16_t, qreal> otherAdvances;
    const auto advance = [&](QChar c) {
        if (c.unicode() < latinAdvances.size()) {
            qreal& known = latinAdvances[c.unicode()];
            if (known < 0)
                known = estimateMetrics.horizontalAdvance(c);
            return known;
        }
        auto found = otherAdvances.constFind(c.unicode());
        if (found == otherAdvances.constEnd())
            found = otherAdvances.insert(c.unicode(), estimateMetrics.horizontalAdvance(c));
        return *found;
    };
    std::vector<qreal> estimates;
    estimates.reserve(size_t(captions.size()));
    qreal widestEstimate = 0;
    for (const QString& caption : captions) {
        qreal estimate = 0;
        for (const QChar c : caption) {
            // Marks and surrogates do not add up by characters: measure such a caption.
            if (c.isSurrogate() || c.isMark()) {
                estimate = std::numeric_limits<qreal>::infinity();
                break;
            }
            estimate += advance(c);
        }
        estimates.push_back(estimate);
        if (std::isfinite(estimate))
            widestEstimate = qMax(widestEstimate, estimate);
    }
    const qreal margin = qMax<qreal>(4, estimateMetrics.averageCharWidth());
    QString widest;
    int widestWidth = 0;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (estimates[size_t(i)] < widestEstimate - margin)
            continue;
        const int width = metrics.horizontalAdvance(captions[i]);
        if (width > widestWidth) {
            widest = captions[i];
            widestWidth = width;
        }
    }
    // The frame measures its own title with the style's margins.
    const QString shown = Frame1->title();
    const int minimumWidth = Frame1->minimumWidth();
    Frame1->setMinimumWidth(0);
    Frame1->setTitle(widest);
    m_captionWidth = Frame1->minimumSizeHint().width();
    Frame1->setTitle(shown);
    Frame1->setMinimumWidth(minimumWidth);
    m_captionWidthKey = key;
    return m_captionWidth;
}

void Form7::prepareFrameCaptions(int year, const QString& format)
{
    m_captionsAhead.year = year;
    m_captionsAhead.format = format;
    m_captionsAhead.texts = std::async(std::launch::async, frameCaptionsOfYear, year, format);
}

void Form7::setVisible(bool visible)
{
    if (visible) {
        fitToContents();
        if (!m_shownOnce)
            bringOntoAScreen();
    }
    QMainWindow::setVisible(visible);
    if (visible && !std::exchange(m_shownOnce, true))
        QTimer::singleShot(0, this, &Form7::settleAfterFirstShow);
}

// Some window systems drop a minimised state, and with it the top-most band, of a window
// that was minimised before it was first shown (this one, and the toolbar window that
// follows it). Both are given again once the window stands on the screen.
void Form7::settleAfterFirstShow()
{
    if (mnuVzdy->isChecked())
        applyAlwaysOnTop(true);
    if (!std::exchange(m_minimiseAfterFirstShow, false))
        return;
    setWindowState(windowState() | Qt::WindowMinimized);
    // A toolbar window shown later is minimised with this one by the clock's next tick.
    FTool& tool = WindowRegistry::instance().get<FTool>();
    if (tool.isVisible())
        tool.setWindowState(tool.windowState() | Qt::WindowMinimized);
}

// A stored position off every screen (a screen since detached, a broken value) brings the
// window onto the nearest screen, whole where it fits.
void Form7::bringOntoAScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QRect window(pos(), frameGeometry().size());
    const auto distance = [&window](const QRect& area) {
        const QPoint corner = window.topLeft();
        const int dx = qMax(0, qMax(area.left() - corner.x(), corner.x() - area.right()));
        const int dy = qMax(0, qMax(area.top() - corner.y(), corner.y() - area.bottom()));
        return qint64(dx) * dx + qint64(dy) * dy;
    };
    QRect nearest;
    for (const QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        // The title bar on a screen is enough for the user to take hold of the window.
        if (area.contains(window.topLeft()) &&
            area.contains(window.topRight() - QPoint(window.width() / 2, 0)))
            return;
        if (nearest.isNull() || distance(area) < distance(nearest))
            nearest = area;
    }
    const int x =
        qBound(nearest.left(), window.x(), qMax(nearest.left(), nearest.right() + 1 - window.width()));
    const int y =
        qBound(nearest.top(), window.y(), qMax(nearest.top(), nearest.bottom() + 1 - window.height()));
    move(x, y);
}

void Form7::connectControls()
{
    connect(Timer1, &QTimer::timeout, this, &Form7::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form7::Timer2_Timer);
    connect(m_idleStore, &QTimer::timeout, this, &Form7::storeWhenIdle);
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form7::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form7::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form7::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form7::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form7::Command6_Click);
    // A box changed by the program runs its click behaviour too.
    connect(Check1, &QCheckBox::toggled, this, &Form7::Check1_Click);
    connect(Check3, &QCheckBox::toggled, this, &Form7::Check3_Click);
    connect(Check2, &QCheckBox::toggled, this, &Form7::storeAlertEdit);
    connect(txtFields[0], &QLineEdit::textChanged, this, &Form7::storeDateEdit);
    connect(txtFields[1], &QLineEdit::textChanged, this, &Form7::storeTextEdit);
    connect(Calendar1, &platform::MonthCalendar::afterUpdate, this, &Form7::Calendar1_AfterUpdate);
    connect(Calendar1, &platform::MonthCalendar::clicked, this, &Form7::Calendar1_Click);
    connect(Calendar1, &platform::MonthCalendar::escapePressed, this, &Form7::close);
    connect(Slider1, &QSlider::valueChanged, this, [this] {
        if (!m_sliderByProgram)
            Slider1_Scroll();
    });
    connect(Data1, &DataControl::reposition, this, &Form7::Data1_Reposition);
    connect(Data1, &DataControl::storeFailed, this, &Form7::showStoreFailure);
    connect(StatusBar1, &StatusBar::panelClick, this, &Form7::StatusBar1_PanelClick);
    connect(StatusBar1, &StatusBar::panelDblClick, this, &Form7::StatusBar1_PanelDblClick);

    // Key, focus and mouse events of the controls come through the window's filter.
    QWidget* watched[] = {centralWidget(), Calendar1, txtFields[0], txtFields[1], Check1,       Check2,
                          Check3,          Frame1,    Frame2,       Command1,     Command2,     Command3,
                          Command4,        Command5,  Command6,     Slider1,      Label1,       Label2,
                          Label4,          Label5,    Image1,       Image2,       lblLabels[0], lblLabels[1],
                          lblLabels[2],    StatusBar1};
    for (QWidget* widget : watched) {
        widget->installEventFilter(this);
        widget->setMouseTracking(true);
    }
    for (int i = 1; i <= StatusBar::kPanelCount; ++i)
        StatusBar1->panel(i)->installEventFilter(this);
}

std::shared_ptr<RecordSet> Form7::recordSet() const
{
    return Data1 ? Data1->recordset() : nullptr;
}

} // namespace almarin
