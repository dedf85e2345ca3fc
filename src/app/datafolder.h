#pragma once

#include <QString>

namespace almarin {

inline const QString kDiaryFileName = QStringLiteral("Deník.dbf");
inline const QString kNameDayFileName = QStringLiteral("Svákty.dbf");
inline const QString kSearchClipFileName = QStringLiteral("Search.avi");
// The user's guide in HTML, shipped beside the tables outside Windows.
inline const QString kHelpFileName = QStringLiteral("nápověda.html");

// The data folder from the settings store ("Zaznamy"). On Windows its default is the
// stored default; elsewhere the default is the diary's folder in the user's data folder
// (~/.local/share/Almarin).
QString DataFolder();
QString DefaultDataFolder();

// Joins the data folder and a file name with exactly one separator between them.
QString DataFilePath(const QString& folder, const QString& fileName);

// On a first start outside Windows: copies the shipped empty tables from `shippedFolder`
// into the default data folder when it has no diary table. Never overwrites a file.
// Returns false with an error text when a copy failed.
bool SupplyFirstTables(const QString& shippedFolder, QString* error = nullptr);

// Where the shipped tables are: beside the executable, in its ../share/almarin, or the
// source tree's data folder for a build that is run in place.
QString ShippedDataFolder();

} // namespace almarin
