#include "core/Texts.h"

#include "core/GenreTable.h"

namespace {
std::map<int, QString> makeTable()
{
    std::map<int, QString> table{
        {1, QStringLiteral("Loading Program - Please Wait")},
        {2, QStringLiteral("First Start")},
        {3, QStringLiteral("You can find the Program on the Systray!")},
        {4, QStringLiteral("Select your Language")},
        {1002, QStringLiteral("Genres")},
        {1022, QStringLiteral("Reload")},
        {1023, QStringLiteral("Reload all")},
        {1024, QStringLiteral("Favorites")},
        {1025, QStringLiteral("Add Actual Selection")},
        {1026, QStringLiteral("Bandwidth")},
        {1033, QStringLiteral("Settings")},
        {1034, QStringLiteral("About")},
        {1035, QStringLiteral("Quit")},
        {1036, QStringLiteral("Not Online or Site unreachable")},
        {1037, QStringLiteral("Own")},
        {1038, QStringLiteral("Search")},
        {1039, QStringLiteral("New Search")},
        {1040, QStringLiteral("Search for...")},
        {1041, QStringLiteral("Player")},
        {1042, QStringLiteral("Play")},
        {1043, QStringLiteral("Stop")},
        {1044, QStringLiteral("Record")},
        {1045, QStringLiteral("Open Window")},
        {1046, QStringLiteral("Select Stream")},
        {1047, QStringLiteral("Stream")},
        {1048, QStringLiteral("Volume")},
        {2001, QStringLiteral("Tunelark Settings")},
        {2002, QStringLiteral("OK")},
        {2003, QStringLiteral("Cancel")},
        {2004, QStringLiteral("Select all")},
        {2005, QStringLiteral("Select None")},
        {2006, QStringLiteral("Show Splashscreen")},
        {2007, QStringLiteral("Show \"Reload all\" Window")},
        {2008, QStringLiteral("Launch at Windows Startup")},
        {2009, QStringLiteral("Author")},
        {2014, QStringLiteral("Language")},
        {2016, QStringLiteral("Maximum No. of Entrys")},
        {2017, QStringLiteral("Visible Genre")},
        {2018, QStringLiteral("Maximum line length")},
        {2019, QStringLiteral("Reload on Startup")},
        {2020, QStringLiteral("Program Settings")},
        {2021, QStringLiteral("Player Settings")},
        {2022, QStringLiteral("Use Default Player")},
        {2023, QStringLiteral("Select Player:")},
        {2024, QStringLiteral("(use \"%1\" for File Usage")},
        {2025, QStringLiteral("Use Internal Player")},
        {2026, QStringLiteral("Own Entrys")},
        {2027, QStringLiteral("New Entry")},
        {2028, QStringLiteral("Remove")},
        {2029, QStringLiteral("Edit Entry")},
        {2030, QStringLiteral("Stream URL")},
        {2031, QStringLiteral("Delete this Entry?")},
        {2032, QStringLiteral("Edit Entry")},
        {2033, QStringLiteral("Add Own Entry")},
        {2034, QStringLiteral("Title")},
        {2040, QStringLiteral("Systray Icon Settings")},
        {2041, QStringLiteral("Open Mainmenu")},
        {2042, QStringLiteral("Open Genremenu")},
        {2043, QStringLiteral("Open Playermenu")},
        {2044, QStringLiteral("Left Mousebutton")},
        {2045, QStringLiteral("Right Mousebutton")},
        {3001, QStringLiteral("OK")},
        {3002, QStringLiteral("Updates")},
        {3003, QStringLiteral("Tunelark is free software. You may pass it on, unchanged and free of charge.\\n"
                              "It comes without any warranty: use it at your own risk.")},
        {3004, QStringLiteral("Donate")},
        {4001, QStringLiteral("Reload Entrys for all Genres")},
        {4002, QStringLiteral("Loading Data for %t")},
        {4003, QStringLiteral("Cancel")},
        {4004, QStringLiteral("Reload Aborted - Please Wait!")},
        {5001, QStringLiteral("Organize Favorites")},
        {5002, QStringLiteral("Organize Favorites")},
        {5003, QStringLiteral("Remove")},
        {6005, QStringLiteral("On Top")},
        {6006, QStringLiteral("Minimize")},
        {6007, QString()},
    };
    for (int i = 0; i < kSearchGenre; ++i)
        table[TextId::FirstGenre + i] = QLatin1String(genreCaptions[size_t(i)]);
    for (int i = 0; i < kBandwidthCount; ++i)
        table[TextId::FirstBandwidth + i] = QLatin1String(bandwidthCaptions[size_t(i)]);
    return table;
}
} // namespace

const std::map<int, QString>& Texts::builtInTable()
{
    static const std::map<int, QString> table = makeTable();
    return table;
}

Texts::Texts() : texts_(builtInTable()) {}

bool Texts::isKnownId(int id)
{
    return builtInTable().count(id) != 0;
}

QString Texts::builtIn(int id)
{
    const auto found = builtInTable().find(id);
    return found == builtInTable().end() ? QString() : found->second;
}

QString Texts::text(int id) const
{
    const auto found = texts_.find(id);
    return found == texts_.end() ? QString() : found->second;
}

void Texts::set(int id, const QString& text)
{
    const auto found = texts_.find(id);
    if (found != texts_.end())
        found->second = text;
}
