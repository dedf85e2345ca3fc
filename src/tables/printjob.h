#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace almarin {

// The device name asked about when there is no default printer: the print goes into a
// PDF file that the user picks.
inline const QString kPdfDeviceName = QStringLiteral("Soubor PDF");

// A print as the user meets it: the question "Mám vytisknout záznami na:" naming the
// default printer (or "Soubor PDF" and then a file dialog when there is none); on Yes
// the lines are built, painted and handed over, and the printing notice shows. A print
// that fails is reported and no notice shows. `fileTitle` begins the file name offered
// ("Almarin záznamy" gives "Almarin záznamy 2026-12-12.pdf" in the documents folder).
//
// `buildLines` runs only after Yes; no value from it ends the print silently (it has
// reported its own failure). True when a print was accepted.
bool PrintWithQuestion(const std::function<std::optional<QStringList>()>& buildLines,
                       const QString& fileTitle);

} // namespace almarin
