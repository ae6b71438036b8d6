#include "core/SettingsFile.h"

#include "core/Globals.h"
#include "core/KeptFiles.h"
#include "core/TextFile.h"

#include <cmath>

namespace {

// A line of at most two characters, or one whose first non-blank character
// is "#", holds no setting.
bool isSkippedLine(const QString& line)
{
    if (line.size() <= 2)
        return true;
    for (const QChar c : line) {
        if (c != u' ')
            return c == u'#';
    }
    return true;
}

struct KeyValue {
    QString key; // lower case, not trimmed
    QString value;
};

// Splits at the first "="; a line without one yields nothing, so a known key
// without a value is skipped and its setting keeps its value.
std::optional<KeyValue> splitSettingLine(const QString& line)
{
    if (isSkippedLine(line))
        return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return KeyValue{line.left(eq).toLower(), line.mid(eq + 1)};
}

// Flags beyond the value's count and flags that are not numbers leave the
// head as it is; surplus flags are ignored.
void readGenreFlags(const QString& value, std::array<bool, 20>& visible)
{
    const QStringList flags = value.split(u';');
    for (qsizetype i = 0; i < flags.size() && i < qsizetype(visible.size()); ++i) {
        double flag = 0;
        if (readNumber(flags.at(i), &flag))
            visible[size_t(i)] = flag != 0;
    }
}

// Only a whole number naming one of the classes moves the check mark; any
// other value (the empty line written when none was checked among them)
// keeps the marks as they are.
void readBitrate(const QString& value, std::array<bool, 6>& checked)
{
    double number = 0;
    if (!readNumber(value, &number) || number != std::floor(number) || number < 0
        || number >= double(checked.size()))
        return;
    checked.fill(false);
    checked[size_t(number)] = true;
}

// Integer keys: taken only when numeric (and within int range).
void readIntegerSetting(const QString& value, int& setting)
{
    int number = 0;
    if (readInteger(value, &number))
        setting = number;
}

void readEdge(const QString& value, std::optional<double>& edge)
{
    double number = 0;
    if (readNumber(value, &number))
        edge = number;
}

// Plain decimal: whole numbers without a fraction, others with the digits
// they need; never an exponent or group separators.
QString formatDecimal(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString formatEdge(const std::optional<double>& edge)
{
    return edge ? formatDecimal(*edge) : QString();
}

} // namespace

QStringList readSettingsFile(const QString& path)
{
    TextRead read = readTextFile(path, kSettingsFileLimit);
    if (read.status == ReadStatus::Unreadable)
        keepAsFound(path);
    return read.lines;
}

void readEarlySettings(const QString& path, Globals& globals)
{
    for (const QString& line : readSettingsFile(path)) {
        const auto kv = splitSettingLine(line);
        if (!kv)
            continue;
        if (kv->key == u"showsplash") {
            double number = 0;
            if (readNumber(kv->value, &number))
                globals.showsplash = number == 1 ? 1 : 0;
        } else if (kv->key == u"showreloadallwindow") {
            if (readNumber(kv->value))
                globals.showreloadallwindow = kv->value;
        } else if (kv->key == u"language") {
            globals.language = kv->value;
        }
    }
}

void applyMainSettings(const QStringList& lines, MainSettings& settings)
{
    for (const QString& line : lines) {
        const auto kv = splitSettingLine(line);
        if (!kv)
            continue;
        const QString& key = kv->key;
        const QString& value = kv->value;
        if (key == u"genre") {
            readGenreFlags(value, settings.genreVisible);
        } else if (key == u"bitrate") {
            readBitrate(value, settings.bitrateChecked);
        } else if (key == u"maxentry") {
            settings.maxentry = readNumber(value) ? value : QStringLiteral("20");
        } else if (key == u"maxchar") {
            settings.maxchar = 50;
            readIntegerSetting(value, settings.maxchar);
        } else if (key == u"reloadonstartup") {
            double number = 0;
            if (readNumber(value, &number) && number > 0)
                settings.reloadonstartup = 1;
        } else if (key == u"player") {
            readIntegerSetting(value, settings.player);
        } else if (key == u"playerwin_left") {
            readEdge(value, settings.playerwinLeft);
        } else if (key == u"playerwin_top") {
            readEdge(value, settings.playerwinTop);
        } else if (key == u"playerpath") {
            settings.playerpath = value == u"-" ? QString() : value;
        } else if (key == u"volume") {
            readIntegerSetting(value, settings.volume);
        } else if (key == u"leftmouse") {
            readIntegerSetting(value, settings.leftmouse);
        } else if (key == u"rightmouse") {
            readIntegerSetting(value, settings.rightmouse);
        } else if (key == u"playerstart") {
            readIntegerSetting(value, settings.playerstart);
        }
    }
}

QByteArray formatSettingsFile(MainSettings& settings, Globals& globals)
{
    QStringList genreFlags;
    for (const bool visible : settings.genreVisible)
        genreFlags.append(visible ? QStringLiteral("1") : QStringLiteral("0"));

    QString bitrateLine; // the last checked class wins; none gives an empty line
    for (size_t i = 0; i < settings.bitrateChecked.size(); ++i) {
        if (settings.bitrateChecked[i])
            bitrateLine = QStringLiteral("bitrate=") + QString::number(i);
    }

    if (globals.language.isEmpty())
        globals.language = QStringLiteral("0");
    if (settings.playerpath.isEmpty())
        settings.playerpath = QStringLiteral("-");

    const QStringList lines = {
        QStringLiteral("#config for tunelark 1.0.68+"),
        QStringLiteral("#do not edit"),
        QString(),
        QStringLiteral("genre=") + genreFlags.join(u';'),
        bitrateLine,
        QStringLiteral("showsplash=") + QString::number(globals.showsplash),
        QStringLiteral("showreloadallwindow=") + globals.showreloadallwindow,
        QStringLiteral("maxentry=") + settings.maxentry,
        QStringLiteral("maxchar=") + QString::number(settings.maxchar),
        QStringLiteral("reloadonstartup=") + QString::number(settings.reloadonstartup),
        QStringLiteral("language=") + globals.language,
        QStringLiteral("playerwin_left=") + formatEdge(settings.playerwinLeft),
        QStringLiteral("playerwin_top=") + formatEdge(settings.playerwinTop),
        QStringLiteral("player=") + QString::number(settings.player),
        QStringLiteral("playerpath=") + settings.playerpath,
        QStringLiteral("volume=") + QString::number(settings.volume),
        QStringLiteral("leftmouse=") + QString::number(settings.leftmouse),
        QStringLiteral("rightmouse=") + QString::number(settings.rightmouse),
        QStringLiteral("playerstart=") + QString::number(settings.playerstart),
    };
    return encodeTextLines(lines);
}
