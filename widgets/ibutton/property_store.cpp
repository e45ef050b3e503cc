// PropertyStore, a button's saved properties (property_store.h).
#include "widgets/ibutton/property_store.h"

#include <limits>
#include <type_traits>

namespace drevalo {
namespace {

bool SameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value as a whole number, when it is one (booleans as -1 / 0).
std::optional<long long> AsInteger(const PropertyValue& value) {
    // Any non-zero Bool16 comes out as -1, so one built from the raw number 5 also reads as -1.
    if (const auto* b = std::get_if<Bool16>(&value))
        return b->IsTrue() ? -1 : 0;
    if (const auto* i = std::get_if<std::int16_t>(&value))
        return *i;
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    if (const auto* s = std::get_if<QString>(&value)) {
        const QString t = s->trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        // Base 10 only, over the whole trimmed text: " 12 " gives 12, while "12.5" and empty text
        // fail here and, having no "&H" prefix, end as std::nullopt.
        const long long n = t.toLongLong(&ok);
        if (ok)
            return n;
        // "&H" hexadecimal, as colours are often written.
        if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
            // Up to 32 bits are taken and reinterpreted as signed, so "&HFFFFFFFF" gives -1 and
            // still fits an Int32. "&HFFFF" stays 65535, which ReadInt16 then refuses as out of
            // range.
            const qulonglong h = t.mid(2).toULongLong(&ok, 16);
            if (ok && h <= 0xFFFFFFFFull)
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
        }
    }
    return std::nullopt;
}

// The range is checked on the wide value before narrowing: a stored 40000 asked for as 16 bits
// yields std::nullopt instead of wrapping to -25536.
template <typename Int> std::optional<Int> AsSized(const PropertyValue& value) {
    const auto n = AsInteger(value);
    if (!n || *n < std::numeric_limits<Int>::min() || *n > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(*n);
}

} // namespace

// The pointer refers into entries_, so a later Write that appends may reallocate the vector and
// leave it dangling. Use it before writing again.
const PropertyValue* PropertyStore::Find(const QString& key) const {
    for (const Entry& e : entries_)
        if (SameKey(e.key, key))
            return &e.value;
    return nullptr;
}

// Variants are equal only when they hold the same type: an Int32 0 against an Int16 0 default
// counts as different and is stored. Pictures compare by pointer, not by pixels.
void PropertyStore::Write(const QString& key, const PropertyValue& value,
                          const PropertyValue& defaultValue) {
    // Two overloads, not an optional default: GCC 12 takes an optional variant built from a
    // temporary for uninitialized (-Wmaybe-uninitialized, with the sanitizers).
    if (defaultValue != value)
        Write(key, value);
}

void PropertyStore::Write(const QString& key, const PropertyValue& value) {
    // A replaced entry keeps its position and the spelling of its first key. This search also
    // keeps keys unique, which lets Find stop at the first match.
    for (Entry& e : entries_) {
        if (SameKey(e.key, key)) {
            e.value = value;
            return;
        }
    }
    entries_.push_back(Entry{key, value});
}

std::optional<Bool16> PropertyStore::ReadBool(const QString& key, Bool16 defaultValue) const {
    const PropertyValue* v = Find(key);
    if (!v)
        return defaultValue;
    const auto n = AsInteger(*v);
    if (!n)
        return std::nullopt;
    // The comparison picks the bool constructor, so a stored 5 reads as -1, not as 5.
    return Bool16(*n != 0);
}

std::optional<std::int16_t> PropertyStore::ReadInt16(const QString& key,
                                                     std::int16_t defaultValue) const {
    const PropertyValue* v = Find(key);
    if (!v)
        return defaultValue;
    return AsSized<std::int16_t>(*v);
}

std::optional<std::int32_t> PropertyStore::ReadInt32(const QString& key,
                                                     std::int32_t defaultValue) const {
    const PropertyValue* v = Find(key);
    if (!v)
        return defaultValue;
    return AsSized<std::int32_t>(*v);
}

std::optional<QString> PropertyStore::ReadText(const QString& key,
                                               const QString& defaultValue) const {
    const PropertyValue* v = Find(key);
    if (!v)
        return defaultValue;
    if (const auto* s = std::get_if<QString>(v))
        return *s;
    // The same words AsInteger accepts, so a boolean read as text converts back to the same truth
    // value.
    if (const auto* b = std::get_if<Bool16>(v))
        return b->IsTrue() ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto* i = std::get_if<std::int16_t>(v))
        return QString::number(*i);
    if (const auto* i = std::get_if<std::int32_t>(v))
        return QString::number(*i);
    return std::nullopt;
}

// A stored "no picture" comes back as an optional that holds a null pointer, unlike std::nullopt
// for a value of another type. Callers have to test both.
std::optional<PicturePtr> PropertyStore::ReadPicture(const QString& key,
                                                     const PicturePtr& defaultValue) const {
    const PropertyValue* v = Find(key);
    if (!v)
        return defaultValue;
    if (const auto* p = std::get_if<PicturePtr>(v))
        return *p;
    return std::nullopt;
}

std::optional<QFont> PropertyStore::ReadFont(const QString& key, const QFont& defaultValue) const {
    const PropertyValue* v = Find(key);
    if (!v)
        return defaultValue;
    if (const auto* f = std::get_if<QFont>(v))
        return *f;
    return std::nullopt;
}

} // namespace drevalo
