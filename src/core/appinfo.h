/*
 * Constants for the program's title, its three-part version, the maker's name and rights text, and
 * the maker's web and update pages.
 */
#pragma once

#include <QString>

namespace almarin {

inline const QString kAppTitle = QStringLiteral("Almarin");
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 30;
inline const QString kCompanyName = QStringLiteral("Orvanel");
inline const QString kRightsHolder = QStringLiteral("Copyright © Orvanel");

// The maker's web site, on a reserved example domain.
inline const QString kMakerWebSite = QStringLiteral("http://www.orvanel.example/");
// The site address ends in a slash, so the relative page path joins it with exactly one.
inline const QString kMakerUpdatePage = kMakerWebSite + QStringLiteral("download_soubory/almarin.htm");

} // namespace almarin
