#include "directory/StationJson.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {
constexpr std::array<std::string_view, kStationJsonFields> kFieldNames = {
    "stationuuid", "name", "url", "url_resolved", "codec", "bitrate", "hls", "lastcheckok", "favicon"};

class Cursor {
public:
    explicit Cursor(const QByteArray& json) : p_(json.constData()), end_(json.constData() + json.size()) {}

    bool atEnd() const { return p_ >= end_; }
    char peek() const { return p_ < end_ ? *p_ : '\0'; }
    void skipBlanks()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    bool take(char c)
    {
        skipBlanks();
        if (peek() != c)
            return false;
        ++p_;
        return true;
    }

    // A string at the cursor; its raw bytes between the quotes, and whether it has escapes.
    // Each byte is looked at a bounded number of times: the quote found ahead
    // is kept until the scan passes it (an escaped quote), so a string of
    // many escapes costs no more than one without.
    bool rawString(std::string_view* raw, bool* escaped)
    {
        if (!take('"'))
            return false;
        const char* begin = p_;
        const char* quote = nullptr;
        *escaped = false;
        for (;;) {
            if (!quote || quote < p_)
                quote = static_cast<const char*>(std::memchr(p_, '"', static_cast<size_t>(end_ - p_)));
            if (!quote)
                return false;
            const auto* backslash = static_cast<const char*>(std::memchr(p_, '\\', static_cast<size_t>(quote - p_)));
            if (!backslash) {
                p_ = quote;
                break;
            }
            *escaped = true;
            if (end_ - backslash < 2)
                return false;
            p_ = backslash + 2; // the backslash and the character it escapes
        }
        *raw = std::string_view(begin, static_cast<size_t>(p_ - begin));
        ++p_;
        return true;
    }

    bool string(QString* text)
    {
        std::string_view raw;
        bool escaped = false;
        if (!rawString(&raw, &escaped))
            return false;
        if (!escaped) {
            *text = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
            return true;
        }
        return unescape(raw, text);
    }

    // The characters of a number, true, false or null; an empty word is none.
    std::string_view word()
    {
        skipBlanks();
        const char* begin = p_;
        while (p_ < end_ && isWordCharacter(*p_))
            ++p_;
        return std::string_view(begin, static_cast<size_t>(p_ - begin));
    }
    bool skipWord() { return !word().empty(); }

    // A number, true, false or null (a scalar that is not a string).
    bool scalar(JsonField* field)
    {
        const std::string_view word = this->word();
        if (word == "true") {
            field->kind = JsonField::True;
        } else if (word == "false") {
            field->kind = JsonField::False;
        } else if (word == "null") {
            field->kind = JsonField::Null;
        } else {
            if (!isJsonNumber(word))
                return false;
            const char* last = word.data() + word.size();
            const auto [stop, error] = std::from_chars(word.data(), last, field->number);
            // A number too large or too small for a double is still JSON: only
            // its field is lost, not the answer.
            field->kind = error == std::errc() && stop == last ? JsonField::Number : JsonField::Other;
            field->number = field->kind == JsonField::Number ? field->number : 0;
        }
        return true;
    }

    // Any value: strings and scalars read, containers stepped over.
    bool value(JsonField* field)
    {
        skipBlanks();
        const char c = peek();
        if (c == '"') {
            field->kind = JsonField::String;
            return string(&field->text);
        }
        if (c == '{' || c == '[') {
            field->kind = JsonField::Other;
            return skipContainer();
        }
        return scalar(field);
    }

    bool skipValue()
    {
        skipBlanks();
        if (peek() == '{' || peek() == '[')
            return skipContainer();
        if (peek() == '"') {
            std::string_view raw;
            bool escaped = false;
            return rawString(&raw, &escaped);
        }
        return skipWord();
    }

private:
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, nothing else (no "inf", "nan", "+1" or "01").
    static bool isJsonNumber(std::string_view word)
    {
        size_t i = 0;
        const auto digits = [&] {
            const size_t from = i;
            while (i < word.size() && word[i] >= '0' && word[i] <= '9')
                ++i;
            return i - from;
        };
        if (i < word.size() && word[i] == '-')
            ++i;
        const size_t whole = i;
        const size_t wholeDigits = digits();
        if (wholeDigits == 0 || (wholeDigits > 1 && word[whole] == '0'))
            return false;
        if (i < word.size() && word[i] == '.') {
            ++i;
            if (digits() == 0)
                return false;
        }
        if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
            ++i;
            if (i < word.size() && (word[i] == '+' || word[i] == '-'))
                ++i;
            if (digits() == 0)
                return false;
        }
        return i == word.size();
    }

    static bool isWordCharacter(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' || c == 'E';
    }

    // Brackets counted, strings stepped over; the shape inside is not checked.
    bool skipContainer()
    {
        int depth = 0;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                std::string_view raw;
                bool escaped = false;
                if (!rawString(&raw, &escaped))
                    return false;
                continue;
            }
            ++p_;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return true;
            }
        }
        return false;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static bool unescape(std::string_view raw, QString* text)
    {
        QByteArray bytes; // UTF-8 runs between the escapes
        QString out;
        const auto flush = [&] {
            out += QString::fromUtf8(bytes);
            bytes.clear();
        };
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                bytes.append(raw[i]);
                continue;
            }
            if (++i >= raw.size())
                return false;
            switch (raw[i]) {
            case '"': bytes.append('"'); break;
            case '\\': bytes.append('\\'); break;
            case '/': bytes.append('/'); break;
            case 'b': bytes.append('\b'); break;
            case 'f': bytes.append('\f'); break;
            case 'n': bytes.append('\n'); break;
            case 'r': bytes.append('\r'); break;
            case 't': bytes.append('\t'); break;
            case 'u': {
                if (i + 4 >= raw.size())
                    return false;
                int unit = 0;
                for (size_t k = 1; k <= 4; ++k) {
                    const int digit = hexValue(raw[i + k]);
                    if (digit < 0)
                        return false;
                    unit = unit * 16 + digit;
                }
                i += 4;
                flush();
                out += QChar(static_cast<char16_t>(unit)); // surrogate pairs join in the QString
                break;
            }
            default:
                return false;
            }
        }
        flush();
        *text = out;
        return true;
    }

    const char* p_;
    const char* end_;
};

int fieldIndex(std::string_view raw)
{
    for (size_t i = 0; i < kFieldNames.size(); ++i) {
        if (raw == kFieldNames[i])
            return static_cast<int>(i);
    }
    return -1;
}

// The members of the object at the cursor.
bool readObject(Cursor& cursor, StationJsonEntry* entry)
{
    if (!cursor.take('{'))
        return false;
    if (cursor.take('}'))
        return true;
    do {
        std::string_view key;
        bool escaped = false;
        if (!cursor.rawString(&key, &escaped) || !cursor.take(':'))
            return false;
        const int index = escaped ? -1 : fieldIndex(key);
        JsonField field;
        if (!(index >= 0 ? cursor.value(&field) : cursor.skipValue()))
            return false;
        if (index >= 0)
            (*entry)[static_cast<size_t>(index)] = std::move(field); // a later duplicate wins
    } while (cursor.take(','));
    return cursor.take('}');
}
} // namespace

bool readStationJson(const QByteArray& json, const std::function<void(const StationJsonEntry&)>& onEntry)
{
    Cursor cursor(json);
    if (!cursor.take('['))
        return false;
    if (cursor.take(']')) {
        cursor.skipBlanks();
        return cursor.atEnd();
    }
    do {
        StationJsonEntry entry;
        cursor.skipBlanks();
        if (cursor.peek() == '{') {
            if (!readObject(cursor, &entry))
                return false;
        } else if (!cursor.skipValue()) {
            return false;
        }
        onEntry(entry);
    } while (cursor.take(','));
    if (!cursor.take(']'))
        return false;
    cursor.skipBlanks();
    return cursor.atEnd();
}
