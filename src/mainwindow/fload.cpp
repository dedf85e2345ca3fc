/*
 * A dialog of nine path rows, each a label, a line edit and a "..." button that fills the edit
 * through the platform file dialog. Form_Load() fills the edits from the settings when the dialog
 * is built; OK (Command2_Click) writes them back in kRows order and closes it; Storno closes it
 * without writing. The data-folder row is read through PathsDialogDataFolder(), and its button
 * keeps only the folder of the chosen file, not the file itself.
 */
#include "mainwindow/fload.h"

#include "core/datafolder.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "app/startup.h"
#include "app/windowregistry.h"
#include "platform/services.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace almarin {

namespace {

const QString kDiaryFilter =
    QStringLiteral("Soubory Almarinu (*.dbf,*.htm) |*.dbf;*.htm| Všechny soubory (*.*)|*.*|");
const QString kPictureFilter = QStringLiteral(
    "Obrázky (*.bmp, *.jpg, *.gif, *.ico) |*.bmp;*.jpg;*.gif;*.ico| Všechny soubory (*.*)|*.*|");
const QString kProgramFilter = QStringLiteral("Aplikace (*.exe) |*.exe| Všechny soubory (*.*)|*.*|");

// The rows in the order in which OK stores them.
struct Row
{
    // UTF-8 text shown as the row's label and, without its trailing colon, in the message when
    // storing the row fails.
    const char* label;
    // The setting the row's edit is read from and written to.
    const SettingKey* key;
};
const std::array<Row, 9> kRows{{
    {"Cesta k databázi:", &keys::DataFolderInPathsDialog},
    {"Cesta k obrázku:", &keys::Picture},
    {"Cesta k Cyferon:", &keys::CyferonPath},
    {"Cesta k Velunka:", &keys::VelunkaPath},
    {"Cesta k Lhutomer:", &keys::LhutomerPath},
    {"Cesta k Merinka:", &keys::MerinkaPath},
    {"Cesta k Excelu:", &keys::ExcelPath},
    {"Cesta k Listara:", &keys::ListaraPath},
    {"Cesta k Smenar:", &keys::SmenarPath},
}};

// Without a value the callers leave their edit unchanged.
std::optional<QString> AskForFile(const QString& filter, const QString& initialFileName = QString())
{
    platform::FileRequest request;
    request.filter = filter;
    request.initialFileName = initialFileName;
    return platform::dialogs().openFile(request);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

QString PathsDialogDataFolder()
{
#ifdef Q_OS_WIN
    return keys::DataFolderInPathsDialog.read();
#else
    // The Windows folder means nothing here; the default is the user's data folder.
    return keys::DataFolderInPathsDialog.readOr(DefaultDataFolder() + QLatin1Char('/'));
#endif
}

FLoad::FLoad(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLoad"));
    setWindowTitle(QStringLiteral("Almarin - Cesty..."));
    setFont(QFont(QStringLiteral("Comic Sans MS"), 9));

    // The arrays are indexed by row: row i gets edit Text(i+1) and the browse button
    // Command(browseNumbers[i]); numbers 2 and 3 are absent because they name OK and Storno.
    const std::array<QLineEdit**, 9> boxes{&Text1, &Text2, &Text3, &Text4, &Text5,
                                           &Text6, &Text7, &Text8, &Text9};
    const std::array<QPushButton**, 9> browse{&Command1, &Command4, &Command5,  &Command6, &Command7,
                                              &Command8, &Command9, &Command10, &Command11};
    const std::array<int, 9> browseNumbers{1, 4, 5, 6, 7, 8, 9, 10, 11};

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(1, 380);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        Label[i] = new QLabel(QString::fromUtf8(kRows[i].label), this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        *boxes[i] = new QLineEdit(this);
        (*boxes[i])->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        *browse[i] =
            MakeButton(this, QStringLiteral("Command%1").arg(browseNumbers[i]), QStringLiteral("..."));
        (*browse[i])->setFixedWidth(32);
        (*browse[i])->setAutoDefault(false);
        grid->addWidget(Label[i], static_cast<int>(i), 0);
        grid->addWidget(*boxes[i], static_cast<int>(i), 1);
        grid->addWidget(*browse[i], static_cast<int>(i), 2);
    }

    Command2 = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("OK"));
    // As the default button OK takes Enter; the browse buttons and Storno have auto-default off,
    // so focusing one of them does not take Enter away from OK.
    Command2->setDefault(true);
    Command3 = MakeButton(this, QStringLiteral("Command3"), QStringLiteral("Storno"));
    Command3->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &FLoad::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FLoad::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FLoad::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FLoad::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FLoad::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &FLoad::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &FLoad::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &FLoad::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &FLoad::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &FLoad::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &FLoad::Command11_Click);

    // Runs last, once every edit exists, since it writes into all nine and may open the file
    // dialog for Text1.
    Form_Load();
}

void FLoad::Form_Load()
{
    const std::array<QLineEdit*, 9> boxes{Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9};
    // Row 0 goes through PathsDialogDataFolder(), which supplies a default off Windows, so the
    // loop starts at row 1.
    Text1->setText(PathsDialogDataFolder());
    for (std::size_t i = 1; i < kRows.size(); ++i)
        boxes[i]->setText(kRows[i].key->read());

    // On the first start the user points the program at the diary file straight away.
    if (ReadFlag(keys::FirstStart)) {
        Command1_Click();
        // The flag is cleared whether or not a file was chosen, so the prompt is not repeated at
        // the next opening.
        keys::FirstStart.write(QStringLiteral("False"));
    }
}

void FLoad::Command1_Click()
{
    // The file dialog starts at the diary file name inside the folder the settings give.
    const std::optional<QString> chosen =
        AskForFile(kDiaryFilter, DataFilePath(PathsDialogDataFolder(), kDiaryFileName));
    if (!chosen)
        return;
    // The folder part: everything before the bare file name, the separator included.
    const QString bareName = QFileInfo(*chosen).fileName();
    // For "/d/x.dbf" the bare name "x.dbf" has 5 characters, so the left 3, "/d/", are kept.
    Text1->setText(chosen->left(chosen->size() - bareName.size()));
}

void FLoad::Browse(QLineEdit* box, const QString& filter)
{
    // Rows 1 to 8 keep the whole chosen path, unlike row 0.
    if (const std::optional<QString> chosen = AskForFile(filter))
        box->setText(*chosen);
}

void FLoad::Command4_Click()
{
    Browse(Text2, kPictureFilter);
}

void FLoad::Command5_Click()
{
    Browse(Text3, kProgramFilter);
}

void FLoad::Command6_Click()
{
    Browse(Text4, kProgramFilter);
}

void FLoad::Command7_Click()
{
    Browse(Text5, kProgramFilter);
}

void FLoad::Command8_Click()
{
    Browse(Text6, kProgramFilter);
}

void FLoad::Command9_Click()
{
    Browse(Text7, kProgramFilter);
}

void FLoad::Command10_Click()
{
    Browse(Text8, kProgramFilter);
}

void FLoad::Command11_Click()
{
    Browse(Text9, kProgramFilter);
}

void FLoad::Command2_Click()
{
    // The values are stored as typed, in row order. Should a write fail, the dialog stays
    // open with what the user typed, so that nothing is lost without a word.
    const std::array<QLineEdit*, 9> boxes{Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // The loop stops at the first failing write; rows before it stay written.
        if (!kRows[i].key->write(boxes[i]->text())) {
            platform::MessageRequest request;
            // chopped(1) drops the label's trailing colon from the row name in the message.
            request.text = ErrorText(QStringLiteral("Nastavení nelze uložit: ") +
                                     QString::fromUtf8(kRows[i].label).chopped(1));
            request.title = MessageTitle(QStringLiteral("Chyba!"));
            request.icon = platform::MessageIcon::Critical;
            platform::dialogs().message(request);
            return;
        }
    }
    // Reached only after all nine writes succeeded.
    accept();
}

void FLoad::Command3_Click()
{
    // Nothing is written; the edits made in the dialog are discarded.
    reject();
}

void ShowPathsDialog()
{
    // exec() blocks until OK or Storno closes the dialog; the dialog is then unloaded from the
    // registry.
    auto& registry = WindowRegistry::instance();
    registry.get<FLoad>().exec();
    registry.unload<FLoad>();
}

} // namespace almarin
