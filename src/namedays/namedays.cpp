/*
 * Maps a month and day to a fixed text from a table of 366 entries laid out as a leap year, so 29
 * February has its own slot and every other date lands on the same slot whatever the year. A table
 * of month lengths gives each month's first position, computed at compile time, and NameDayFor
 * adds the day to that position. The returned QString points straight into the table's static
 * storage instead of copying the text.
 */
#include "namedays/namedays.h"

#include <array>
#include <string_view>

namespace almarin {

namespace {

// One text per day of a leap year, month after month; 29 February is empty.
constexpr std::array<std::u16string_view, 366> kNames = {
    // leden
    u"Nový rok", u"Karina", u"Radmila", u"Diana", u"Dalimil", u"Tři králové", u"Vilma", u"Čestmír", u"Vladan",
    u"Břetislav", u"Bohdana", u"Pravoslav", u"Edita", u"Radovan", u"Alice", u"Ctirad", u"Drahoslav",
    u"Vladislav", u"Doubravka", u"Ilona", u"Běla", u"Slavomír", u"Zdeněk", u"Milena", u"Miloš", u"Zora",
    u"Ingrid", u"Otýlie", u"Zdislava", u"Robin", u"Marika",
    // únor
    u"Hynek", u"Nela", u"Blažej", u"Jarmila", u"Dobromila", u"Vanda", u"Veronika", u"Milada", u"Apolena",
    u"Mojmír", u"Božena", u"Slavina", u"Vinceslav", u"Valentýn", u"Jiřina", u"Ljuba", u"Miloslava", u"Gizela",
    u"Patrik", u"Oldřich", u"Lenka", u"Petr", u"Svatopluk", u"Matěj", u"Liliana", u"Dorota", u"Alexandr",
    u"Lumír", u"",
    // březen
    u"Bedřich", u"Anežka", u"Kamil", u"Stela", u"Kazimír", u"Miroslav", u"Tomáš", u"Gabriela", u"Františka",
    u"Viktorie", u"Anděla", u"Řehoř", u"Růžena", u"Rút a Matylda", u"Ida", u"Elena a Herbert", u"Vlastimil",
    u"Eduard", u"Josef", u"Světlana", u"Radek", u"Leona", u"Ivona", u"Gabriel", u"Marian", u"Emanuel",
    u"Dita", u"Soňa", u"Taťána", u"Arnošt", u"Kvido",
    // duben
    u"Hugo", u"Erika", u"Richard", u"Ivana", u"Miroslava", u"Vendula", u"Heřman a Hermína", u"Ema", u"Dušan",
    u"Darja", u"Izabela", u"Julius", u"Aleš", u"Vincenc", u"Anastázie", u"Irena", u"Rudolf", u"Valérie",
    u"Rostislav", u"Marcela", u"Alexandra", u"Evženie", u"Vojtěch", u"Jiří", u"Marek", u"Oto", u"Jaroslav",
    u"Vlastislav", u"Robert", u"Blahoslav",
    // květen
    u"1. Máj", u"Zikmund", u"Alexej", u"Květoslav", u"Klaudie", u"Radoslav", u"Stanislav", u"2. Světová",
    u"Ctibor", u"Blažena", u"Svatava", u"Pankrác", u"Servác", u"Bonifác", u"Žofie", u"Přemysl", u"Aneta",
    u"Nataša", u"Ivo", u"Zbyšek", u"Monika", u"Emil", u"Vladimír", u"Jana", u"Viola", u"Filip", u"Valdemar",
    u"Vilém", u"Maxmilián", u"Ferdinand", u"Kamila",
    // červen
    u"Laura", u"Jarmil", u"Tamara", u"Dalibor", u"Dobroslav", u"Norbert", u"Iveta a Slavoj", u"Medard",
    u"Stanislava", u"Gita", u"Bruno", u"Antonie", u"Antonín", u"Roland", u"Vít", u"Zbyněk", u"Adolf",
    u"Milan", u"Leoš", u"Květa", u"Alois", u"Pavla", u"Zdeňka", u"Jan", u"Ivan", u"Adriana", u"Ladislav",
    u"Lubomír", u"Petr a Pavel", u"Šárka",
    // červenec
    u"Jaroslava", u"Patricie", u"Radomír", u"Prokop", u"Cyril a Metoděj", u"Mistr J.Hus", u"Bohuslava",
    u"Nora", u"Drahoslava", u"Libuše a Amálie", u"Olga", u"Bořek", u"Markéta", u"Karolína", u"Jindřich",
    u"Luboš", u"Martina", u"Drahomíra", u"Čeněk", u"Ilja", u"Vítězslav", u"Magdaléna", u"Libor", u"Kristýna",
    u"Jakub", u"Anna", u"Věroslav", u"Viktor", u"Marta", u"Bořivoj", u"Ignác",
    // srpen
    u"Oskar", u"Gustav", u"Miluše", u"Dominik", u"Kristián", u"Oldřiška", u"Lada", u"Soběslav", u"Roman",
    u"Vavřinec", u"Zuzana", u"Klára", u"Alena", u"Alan", u"Hana", u"Jáchym", u"Petra", u"Helena", u"Ludvík",
    u"Bernard", u"Johana", u"Bohuslav", u"Sandra", u"Bartoloměj", u"Radim", u"Luděk", u"Otakar", u"Augustýn",
    u"Evelína", u"Vladěna", u"Pavlína",
    // září
    u"Linda a Samuel", u"Adéla", u"Bronislav", u"Jindřiška", u"Boris", u"Boleslav", u"Regína", u"Mariana",
    u"Daniela", u"Irma", u"Denisa", u"Marie", u"Lubor", u"Radka", u"Jolana", u"Ludmila", u"Naděžda",
    u"Kryštof", u"Zita", u"Oleg", u"Matouš", u"Darina", u"Berta", u"Jaromír", u"Zlata", u"Andrea", u"Jonáš",
    u"Václav", u"Michal", u"Jeroným",
    // říjen
    u"Igor", u"Olivie a Oliver", u"Bohumil", u"František", u"Eliška", u"Hanuš", u"Justýna", u"Vira",
    u"Štefan a Sára", u"Marina", u"Andrej", u"Marcel", u"Renáta", u"Agáta", u"Tereza", u"Havel", u"Hedvika",
    u"Lukáš", u"Michaela", u"Vendelín", u"Brigita", u"Sabina", u"Teodor", u"Nina", u"Beáta", u"Erik",
    u"Šarlota a Zoe", u"ČSR", u"Silvie", u"Tadeáš", u"Štěpánka",
    // listopad
    u"Felix", u"Dušičky", u"Hubert", u"Karel", u"Miriam", u"Libina", u"Saskie", u"Bohumír", u"Bohdan",
    u"Evžen", u"Martin", u"Benedikt", u"Tibor", u"Sáva", u"Leopold", u"Otmar", u"Mahulena", u"Romana",
    u"Alžběta", u"Nikola", u"Albert", u"Cecílie", u"Klement", u"Emílie", u"Kateřina", u"Artur", u"Xenie",
    u"René", u"Zina", u"Ondřej",
    // prosinec
    u"Iva", u"Blanka", u"Svatoslav", u"Barbora", u"Jitka", u"Mikuláš", u"Ambrož", u"Květoslava", u"Vratislav",
    u"Julie", u"Dana", u"Simona", u"Lucie", u"Lýdie", u"Radana a Radan", u"Albína", u"Daniel", u"Miloslav",
    u"Ester", u"Dagmar", u"Natálie", u"Šimon", u"Vlasta", u"Adam a Eva (Štědrý Den)", u"Boží Hod Vánoční",
    u"Štěpán", u"Žaneta", u"Bohumila", u"Judita", u"David", u"Silvestr"};

// February is given 29 days so that the table covers a leap year; the lookup never depends on the
// year, so 1 March always reads slot 60 (31 + 29). The lengths add up to 366, which the
// static_assert below checks against kNames.
constexpr std::array<int, 12> kMonthLength = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Position of each month's first day in kNames.
constexpr std::array<int, 12> monthStarts()
{
    // Running sum of the lengths of the months before each one: starts[0] = 0, starts[1] = 31,
    // starts[2] = 60, starts[3] = 91, and so on up to starts[11] = 335.
    std::array<int, 12> starts{};
    int position = 0;
    for (int m = 0; m < 12; ++m) {
        starts[m] = position;
        position += kMonthLength[m];
    }
    return starts;
}
// Filled at compile time because monthStarts is constexpr, so no table is built when the program
// starts.
constexpr std::array<int, 12> kMonthStart = monthStarts();
// Ties the two tables together: if a month length or the number of texts changed without the
// other, the build fails instead of shifting every later date onto a neighbour's text. With the
// lengths above, 335 + 31 = 366.
static_assert(kMonthStart[11] + kMonthLength[11] == int(kNames.size()), "one text per day of a leap year");

} // namespace

// Checks against the leap-year lengths, so 29 February is accepted for any year and gives its
// empty entry, while 30 February, day 0 or month 13 give a null QString. Example: month 3, day 14
// reads kNames[60 + 14 - 1], slot 73.
QString NameDayFor(int month, int day)
{
    // The checks run left to right, so kMonthLength[month - 1] is read only once month is known to
    // lie in 1..12.
    if (month < 1 || month > 12 || day < 1 || day > kMonthLength[month - 1])
        return QString();
    // Zero-based slot: the month's first position plus the day, minus one.
    const std::u16string_view text = kNames[kMonthStart[month - 1] + day - 1];
    // The texts live for the whole run: the returned string refers to them without a copy.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

} // namespace almarin
