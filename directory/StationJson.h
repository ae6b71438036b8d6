#pragma once
// A one-pass reader of a JSON array of flat objects that keeps only the
// members asked for: no document is built, every other value is stepped over
// (nesting counted, not recursed into). Any syntax error makes the whole text
// unreadable, as a JSON parser would have it.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

struct JsonField {
    enum Kind { Missing, String, Number, True, False, Null, Other };
    Kind kind = Missing;
    QString text;      // of a string
    double number = 0; // of a number

    bool isNumber(double value) const { return kind == Number && number == value; }
};

inline constexpr int kStationJsonFields = 9;
// The members read from each station object, in the order of their fields.
enum StationJsonField { StationUuid, Name, Url, UrlResolved, Codec, Bitrate, Hls, LastCheckOk, Favicon };

using StationJsonEntry = std::array<JsonField, kStationJsonFields>;

// Calls onEntry for every element of the array: an object gives its members,
// anything else an entry of Missing fields. False when the text is no JSON
// array; the entries already handed out then count for nothing.
bool readStationJson(const QByteArray& json, const std::function<void(const StationJsonEntry&)>& onEntry);
