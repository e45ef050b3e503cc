// GNOME's settings through GSettings, loaded when first asked (gnome_settings.h).
#include "desktop/gnome_settings.h"

#include <QLibrary>

namespace drevalo::desktop {
namespace {

// GSettings' functions as GLib documents them; its objects are opaque here, and gboolean is an
// int.
using SchemaSourceDefault = void* (*)();
using SchemaLookup = void* (*)(void* source, const char* schema, int recursive);
using SchemaHasKey = int (*)(void* schema, const char* key);
using SchemaUnref = void (*)(void* schema);
using SettingsNewFull = void* (*)(void* schema, void* backend, const char* path);
using SettingsGetBoolean = int (*)(void* settings, const char* key);

constexpr const char* kSchema = "org.gnome.desktop.wm.preferences";
constexpr const char* kRightButtonResize = "resize-with-right-button";

// The window manager's settings; settings_ is null where GSettings or the schema is missing.
class WindowManagerSettings final : public GnomeSettings {
public:
    std::optional<bool> ResizesWithRightButton() const override {
        if (settings_ == nullptr) {
            return std::nullopt;
        }
        return getBoolean_(settings_, kRightButtonResize) != 0;
    }

    WindowManagerSettings() : gio_(QStringLiteral("gio-2.0"), 0) {
        if (!gio_.load()) {
            return;
        }
        const auto sourceDefault = reinterpret_cast<SchemaSourceDefault>(
            gio_.resolve("g_settings_schema_source_get_default"));
        const auto lookup =
            reinterpret_cast<SchemaLookup>(gio_.resolve("g_settings_schema_source_lookup"));
        const auto hasKey =
            reinterpret_cast<SchemaHasKey>(gio_.resolve("g_settings_schema_has_key"));
        const auto unref = reinterpret_cast<SchemaUnref>(gio_.resolve("g_settings_schema_unref"));
        const auto newFull = reinterpret_cast<SettingsNewFull>(gio_.resolve("g_settings_new_full"));
        getBoolean_ = reinterpret_cast<SettingsGetBoolean>(gio_.resolve("g_settings_get_boolean"));
        if (sourceDefault == nullptr || lookup == nullptr || hasKey == nullptr ||
            unref == nullptr || newFull == nullptr || getBoolean_ == nullptr) {
            return;
        }
        // GSettings ends the program on a schema or key it does not know: both are asked first.
        void* source = sourceDefault();
        void* schema = source != nullptr ? lookup(source, kSchema, 1) : nullptr;
        if (schema == nullptr) {
            return;
        }
        if (hasKey(schema, kRightButtonResize) != 0) {
            settings_ = newFull(schema, nullptr, nullptr);
        }
        unref(schema);
    }

private:
    QLibrary gio_;
    SettingsGetBoolean getBoolean_ = nullptr;
    void* settings_ = nullptr;
};

} // namespace

GnomeSettings* GnomeSettings::Load() {
    return new WindowManagerSettings;
}

} // namespace drevalo::desktop
