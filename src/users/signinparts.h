#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace almarin {

// What the sign-in window and the new-user window share.

// The font of both windows.
void ApplySignInLook(QWidget* window);

// A text box with its label in the next row of the grid.
QLineEdit* AddTextRow(QGridLayout* grid, QLabel*& label, const char* name, const QString& caption);

// "OK" (the default button) and the cancel button, right-aligned below the rows.
void AddButtonRow(QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel, const QString& cancelCaption);

// Shows the box's text masked with "*".
void MaskPassword(QLineEdit* box);

// Selects the box's whole text, also after a click that gave it the focus (the click
// itself would place the cursor afterwards).
void SelectWholeText(QLineEdit* box);

// Tells the user that the settings could not be written ("Vyskytla se chyba." and why).
void ShowStoreFailure();

} // namespace almarin
