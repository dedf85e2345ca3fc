// The record area: the editors bound to the current record of the diary, the lookup of
// the selected date, new and delete, the diary font boxes and the alert for today.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/datetext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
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
    if (date && records->setValue(kDateField, *date))
        m_idleStore->start();
}

void Form7::storeTextEdit()
{
    if (m_filling)
        return;
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || (!records->hasCurrent() && !startRecordForTyping()))
        return;
    if (records->setValue(kTextField, txtFields[1]->text())) {
        m_idleStore->start();
        return;
    }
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
    if (!records || (!records->hasCurrent() && !startRecordForTyping()))
        return;
    if (records->setValue(kAlertField, Check2->isChecked()))
        m_idleStore->start();
}

bool Form7::startNewRecord()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->addNew())
        return false;
    // The alert box shows no mark; the record says so too, rather than holding no value.
    records->setValue(kAlertField, false);
    records->setValue(kDateField, selectedDate());
    const bool wasFilling = std::exchange(m_filling, true);
    txtFields[0]->setText(ShortDateText(selectedDate()));
    m_filling = wasFilling;
    return true;
}

// Words typed (or the alert ticked) on a day without a record begin that day's record,
// as "Nový" does; the boxes keep what the user has just put into them.
bool Form7::startRecordForTyping()
{
    QLineEdit* box = txtFields[1];
    const QString text = box->text();
    const int cursor = box->cursorPosition();
    const bool alert = Check2->isChecked();
    if (!startNewRecord())
        return false;
    const bool wasFilling = std::exchange(m_filling, true);
    box->setText(text);
    box->setCursorPosition(cursor);
    Check2->setChecked(alert);
    m_filling = wasFilling;
    recordSet()->setValue(kAlertField, alert);
    return true;
}

bool Form7::storePendingRecord()
{
    m_idleStore->stop();
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || (!records->isDirty() && !records->isNewPending()))
        return true;
    // A failure is reported by the record set's notification.
    return records->update();
}

// A pause in typing stores the record, so that it is whole on the disk should the machine
// go down. Nothing on the screen changes. A failure lasting from the previous pause is
// not reported again; the next step of the user reports it.
void Form7::storeWhenIdle()
{
    const bool wasReported = m_storeFailureReported;
    m_storeFailureReported = wasReported || m_idleStoreFailing;
    m_idleStoreFailing = !storePendingRecord();
    m_storeFailureReported = wasReported;
}

bool Form7::tableMustBeReopened(const QString& error)
{
    // The table's engine asks for this when another program shortened the file or
    // changed its structure under us.
    return error.contains(QStringLiteral("otevřete ji znovu"));
}

void Form7::showStoreFailure(const QString& error)
{
    m_idleStoreFailing = true;
    if (m_closingFailure) {
        *m_closingFailure = error; // the question at closing names it
        return;
    }
    if (tableMustBeReopened(error)) {
        // Not from inside the record set that reports the failure: it goes with the reopening.
        if (!std::exchange(m_reopenScheduled, true))
            QTimer::singleShot(0, this, &Form7::reopenChangedTable);
        return;
    }
    // Each step of the user tries several stores (the lookup, the move, the activation that
    // follows the message box); one message tells it. The flag is cleared once the step is
    // over and control is back in the event loop.
    if (m_storeFailureReported)
        return;
    m_storeFailureReported = true;
    platform::dialogs().message(
        {ErrorText(error), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Critical});
    QTimer::singleShot(0, this, [this] { m_storeFailureReported = false; });
}

// Another program shortened or replaced the diary under us: the table is opened again and
// the user told so once. What was typed and not stored goes into the record of its day in
// the table as it now is (a new record when the day has none there).
void Form7::reopenChangedTable()
{
    m_reopenScheduled = false;
    const std::shared_ptr<RecordSet> old = recordSet();
    if (!old)
        return;
    const bool pending = old->isDirty() || old->isNewPending();
    const QVariant date = old->value(kDateField);
    const QVariant alert = old->value(kAlertField);
    const QVariant text = old->value(kTextField);
    old->cancelUpdate();
    if (!Data1->refresh()) {
        showStoreFailure(Data1->openError());
        fillEditorsFromRecord();
        return;
    }
    rememberDiaryFileStamp();
    const std::shared_ptr<RecordSet> records = recordSet();
    QString told = QStringLiteral("Jiný program změnil tabulku Deník.dbf; byla otevřena znovu.");
    if (pending) {
        records->findFirst(date.toDate(), records->fieldIndex(kDateField));
        if (records->hasCurrent() || records->addNew()) {
            records->setValue(kDateField, date);
            records->setValue(kAlertField, alert);
            records->setValue(kTextField, text);
        }
        told += QStringLiteral("\r\n") +
                QStringLiteral("Rozepsaný záznam zůstal v okně a uloží se při přechodu na jiný den.");
    } else {
        FindRecordForSelectedDate();
    }
    fillEditorsFromRecord();
    Frame1->setTitle(frameCaption());
    platform::dialogs().message(
        {told, kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
}

bool Form7::currentRecordIsOfSelectedDay() const
{
    const std::shared_ptr<RecordSet> records = recordSet();
    return records && records->hasCurrent() && records->value(kDateField).toDate() == selectedDate();
}

void Form7::Command5_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    // The window shows one record a day: on a day that has one, "Nový" goes on with it.
    if (currentRecordIsOfSelectedDay() || FindRecordForSelectedDate()) {
        editTextAtItsEnd();
        return;
    }
    if (!records->lastError().isEmpty() || !startNewRecord())
        return; // the pending record could not be stored; the message said so
    txtFields[1]->setFocus(Qt::OtherFocusReason);
}

void Form7::editTextAtItsEnd()
{
    QLineEdit* box = txtFields[1];
    m_textCursorToEnd = true;
    box->setFocus(Qt::OtherFocusReason);
    m_textCursorToEnd = false;
    box->deselect();
    box->end(false);
    setHint(characterCounter());
}

void Form7::Command6_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->hasCurrent())
        return;
    if (!records->deleteCurrent()) {
        showStoreFailure(records->lastError());
        return;
    }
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
    if (index == 1 && m_textCursorToEnd)
        return; // "Nový" on a day with a record places the cursor itself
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
    announceAlert(txtFields[1]->text());
}

// At a new day the selected day may be another one: today's first record is looked up
// beside the window's cursor, which stays where it is.
void Form7::announceTodaysAlert()
{
    const QDate today = platform::clock().today();
    if (alertShown != 0)
        return;
    if (currentRecordIsOfSelectedDay() && selectedDate() == today) {
        checkAlert();
        return;
    }
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    const std::shared_ptr<RecordSet> lookup = records->sorted(-1, Qt::AscendingOrder);
    if (lookup->findFirst(today, lookup->fieldIndex(kDateField)) && lookup->value(kAlertField).toBool())
        announceAlert(lookup->value(kTextField).toString());
}

void Form7::announceAlert(const QString& text)
{
    // Set first: the activation that follows the message box finds it shown.
    alertShown = 1;
    platform::dialogs().message({QStringLiteral("Označil(a) jste dnešek jako důležitý!") +
                                     QStringLiteral("\r\n") + QStringLiteral("Zpráva(y) pro dnešek: ") +
                                     QStringLiteral("\r\n") + text,
                                 MessageTitle(QStringLiteral("Upozornění!")), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Information});
}

} // namespace almarin
