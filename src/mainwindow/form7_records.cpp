// The record area: the editors bound to the current record of the diary, the lookup of
// the selected date, new and delete, the diary font boxes and the alert for today.

#include "mainwindow/form7.h"

#include "app/appinfo.h"
#include "app/datetext.h"
#include "app/messages.h"
#include "app/settingkeys.h"
#include "app/settingsstore.h"
#include "diary/recordset.h"
#include "mainwindow/datacontrol.h"
#include "mainwindow/statusbar.h"
#include "platform/clock.h"
#include "platform/monthcalendar.h"
#include "platform/services.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

namespace almarin {

namespace {

// The fields of a day record, as the bound editors address them.
const QString kDateField = QStringLiteral("DATUM");
const QString kAlertField = QStringLiteral("UPOZORNIT");
const QString kTextField = QStringLiteral("ZÁZNAM");

} // namespace

bool Form7::FindRecordForSelectedDate()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return false;
    // The first record of the date in stored order; without one the record set stands
    // past its end. The table's index answers without reading record by record.
    return records->findFirst(selectedDate(), records->fieldIndex(kDateField));
}

void Form7::Data1_Reposition()
{
    fillEditorsFromRecord();
    Frame1->setTitle(frameCaption());
}

void Form7::fillEditorsFromRecord()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    const bool current = records && records->hasCurrent();
    const QDate date = current ? records->value(kDateField).toDate() : QDate();
    const QString text = current ? records->value(kTextField).toString() : QString();
    const bool alert = current && records->value(kAlertField).toBool();

    const bool wasFilling = std::exchange(m_filling, true);
    txtFields[0]->setText(date.isValid() ? ShortDateText(date) : QString());
    txtFields[1]->setText(text);
    Check2->setChecked(alert);
    // The boxes show the beginning of their texts, with the cursor before it.
    txtFields[0]->setCursorPosition(0);
    txtFields[1]->setCursorPosition(0);
    m_filling = wasFilling;
}

void Form7::storeDateEdit()
{
    if (m_filling)
        return;
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->hasCurrent())
        return;
    // A text that is not a date is left in the box and stores nothing.
    const std::optional<QDate> date = DateFromText(txtFields[0]->text(), platform::clock().today());
    if (date)
        records->setValue(kDateField, *date);
}

void Form7::storeTextEdit()
{
    if (m_filling)
        return;
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->hasCurrent())
        return;
    if (records->setValue(kTextField, txtFields[1]->text()))
        return;
    // A letter that the diary's code page lacks is refused as the box refuses a 51st
    // character: the box goes back to what the record holds, so that it never shows a
    // text that would not be stored.
    QLineEdit* box = txtFields[1];
    const int cursor = box->cursorPosition();
    const bool wasFilling = std::exchange(m_filling, true);
    box->setText(records->value(kTextField).toString());
    box->setCursorPosition(qMin(cursor, int(box->text().size())));
    m_filling = wasFilling;
    QApplication::beep();
}

void Form7::storeAlertEdit()
{
    if (m_filling)
        return;
    const std::shared_ptr<RecordSet> records = recordSet();
    if (records && records->hasCurrent())
        records->setValue(kAlertField, Check2->isChecked());
}

bool Form7::storePendingRecord()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || (!records->isDirty() && !records->isNewPending()))
        return true;
    // A failure is reported by the record set's notification.
    return records->update();
}

void Form7::showStoreFailure(const QString& error)
{
    platform::dialogs().message(
        {ErrorText(error), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Critical});
}

void Form7::Command5_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->addNew())
        return;
    // The alert box shows no mark; the record says so too, rather than holding no value.
    records->setValue(kAlertField, false);
    txtFields[0]->setText(ShortDateText(selectedDate()));
    txtFields[1]->setFocus(Qt::OtherFocusReason);
}

void Form7::Command6_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->hasCurrent() || !records->deleteCurrent())
        return;
    if (FindRecordForSelectedDate())
        focusSlider();
}

void Form7::Check1_Click()
{
    applyDiaryBold(Check1->isChecked());
    keys::DiaryBold.write(checkToSetting(Check1->isChecked()));
    focusSlider();
}

void Form7::Check3_Click()
{
    applyDiaryItalic(Check3->isChecked());
    keys::DiaryItalic.write(checkToSetting(Check3->isChecked()));
    focusSlider();
}

void Form7::applyDiaryBold(bool bold)
{
    for (QLineEdit* box : txtFields) {
        QFont font = box->font();
        font.setBold(bold);
        box->setFont(font);
    }
}

void Form7::applyDiaryItalic(bool italic)
{
    for (QLineEdit* box : txtFields) {
        QFont font = box->font();
        font.setItalic(italic);
        box->setFont(font);
    }
}

void Form7::txtFields_GotFocus(int index)
{
    QLineEdit* box = txtFields[index];
    box->selectAll();
    if (index == 1)
        setHint(characterCounter());
    // A click that gave the focus would place the cursor after this; the whole text is
    // selected once the click is over.
    QTimer::singleShot(0, box, [this, index] {
        if (txtFields[index]->hasFocus() && !txtFields[index]->hasSelectedText()) {
            txtFields[index]->selectAll();
            if (index == 1)
                setHint(characterCounter());
        }
    });
}

QString Form7::characterCounter() const
{
    const QLineEdit* box = txtFields[1];
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    return QStringLiteral("Znak: %1/%2 z %3").arg(start).arg(box->text().size()).arg(box->maxLength());
}

void Form7::checkAlert()
{
    const QDate today = platform::clock().today();
    const std::optional<QDate> shown = DateFromText(txtFields[0]->text(), today);
    if (!shown || *shown != today || alertShown != 0 || !Check2->isChecked())
        return;
    // Set first: the activation that follows the message box finds it shown.
    alertShown = 1;
    platform::dialogs().message({QStringLiteral("Označil(a) jste dnešek jako důležitý!") +
                                     QStringLiteral("\r\n") + QStringLiteral("Zpráva(y) pro dnešek: ") +
                                     QStringLiteral("\r\n") + txtFields[1]->text(),
                                 MessageTitle(QStringLiteral("Upozornění!")), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Information});
}

} // namespace almarin
