#pragma once

#include <QString>

namespace almarin {

inline const QString kDiaryFileName = QStringLiteral("Deník.dbf");
inline const QString kNameDayFileName = QStringLiteral("Svákty.dbf");
// An empty diary table moved aside keeps its name with this ending.
inline const QString kEmptyAsideSuffix = QStringLiteral(".prázdný");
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

// Outside Windows, at every start: supplies each shipped table (`Deník.dbf`, `Svákty.dbf`)
// that the default data folder lacks, copied from `shippedFolder`; an existing file is
// never overwritten. An empty (0-byte) `Deník.dbf`, which no program of ours leaves, is
// moved aside as `Deník.dbf.prázdný` first and `notice` says so. False with an error text
// when a table could not be supplied (a file in the way of the folder among the causes).
bool SupplyFirstTables(const QString& shippedFolder, QString* error = nullptr, QString* notice = nullptr);

// Where the shipped tables are: beside the executable, in its ../share/almarin, or the
// source tree's data folder for a build that is run in place.
QString ShippedDataFolder();

} // namespace almarin
