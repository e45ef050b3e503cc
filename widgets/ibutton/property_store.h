#pragma once

// PropertyStore, the saved properties a container hands a button and takes back: typed values
// under case-insensitive keys, read with a default, written only where they differ from it.

#include "widgets/ibutton/picture.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace drevalo {

// A 16-bit boolean as the button control keeps it: true is -1, false is 0.
struct Bool16 {
    std::int16_t value = 0;
    constexpr Bool16() = default;
    constexpr explicit Bool16(std::int16_t v) : value(v) {}
    constexpr Bool16(bool b) : value(b ? std::int16_t(-1) : std::int16_t(0)) {} // NOLINT
    constexpr bool IsTrue() const { return value != 0; }
    constexpr bool operator==(const Bool16&) const = default;
};

constexpr std::int16_t kTrue16 = -1;
constexpr std::int16_t kFalse16 = 0;

// One typed value of a store entry. An empty PicturePtr is "no picture".
using PropertyValue = std::variant<Bool16, std::int16_t, std::int32_t, QString, PicturePtr, QFont>;

// The container's keyed store of a control's saved properties. Keys are compared without
// regard to letter case; entries keep the order in which they were first written.
//
// Reading: a key that is absent yields the default; a key whose value does not convert to the
// type asked for yields std::nullopt (the caller then stops reading, see
// iButton::LoadProperties). Conversions: integers and booleans convert among each other
// (a boolean reads as -1/0, any non-zero integer reads as true) within range; text converts to
// a number when it holds one (and "True"/"False" to a boolean); numbers and booleans convert to
// text; pictures and fonts convert only from their own kind.
class PropertyStore {
public:
    struct Entry {
        QString key;
        PropertyValue value;
    };

    // Writing: stored, replacing any entry under the same key in any letter case; with a
    // default, only when the value differs from it (an equal value removes nothing).
    void Write(const QString& key, const PropertyValue& value);
    void Write(const QString& key, const PropertyValue& value, const PropertyValue& defaultValue);

    std::optional<Bool16> ReadBool(const QString& key, Bool16 defaultValue) const;
    std::optional<std::int16_t> ReadInt16(const QString& key, std::int16_t defaultValue) const;
    std::optional<std::int32_t> ReadInt32(const QString& key, std::int32_t defaultValue) const;
    std::optional<QString> ReadText(const QString& key, const QString& defaultValue) const;
    std::optional<PicturePtr> ReadPicture(const QString& key, const PicturePtr& defaultValue) const;
    std::optional<QFont> ReadFont(const QString& key, const QFont& defaultValue) const;

    const PropertyValue* Find(const QString& key) const;

    // Every entry, in the order written.
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace drevalo
