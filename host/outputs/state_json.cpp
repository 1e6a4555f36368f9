/*
 * Turns a DriverState into one JSON object by walking a table of field descriptors. Each
 * descriptor is built by VEGADRV_STATE_FIELD from a member's name and carries its place in the
 * struct plus a function that writes it. WriteStateJson takes the keys from the table and calls
 * those functions, which reach the value through the Put overloads. The table alone decides what
 * is written and in which order, so a new member of DriverState shows up in the JSON only once it
 * is listed there.
 */
#include "host/outputs/state_json.hpp"

#include <type_traits>

namespace vegadrv::host {

namespace {

// Arrays recurse element by element, so an array of arrays becomes nested JSON arrays; a value
// that is not an array goes to the JsonWriter overload for its type. The test must be `if
// constexpr`, because the branch not taken would not have to compile for that T.
template <typename T> void Put(JsonWriter& j, const T& v) {
    if constexpr (std::is_array_v<T>) {
        j.beginArray();
        for (const auto& e : v) Put(j, e);
        j.endArray();
    } else {
        j.value(v);
    }
}

// For a SavedRegion argument this plain function and the template match equally well, and the
// language then prefers the plain function. Without it the struct would be handed to j.value().
void Put(JsonWriter& j, const SavedRegion& r) {
    j.beginObject();
    j.key("firstRow"); j.value(r.firstRow);
    j.key("rowCount"); j.value(r.rowCount);
    j.key("startOffset"); j.value(r.startOffset);
    j.key("bytesPerRow"); j.value(r.bytesPerRow);
    j.endObject();
}

// #field makes the member's own name the JSON key, so renaming a member also renames it in the
// output. The lambda captures nothing, which is what lets it convert to the plain function pointer
// in StateField.
#define VEGADRV_STATE_FIELD(field)                                                             \
    StateField {                                                                               \
        #field, offsetof(DriverState, field), sizeof(DriverState::field),                      \
            alignof(decltype(DriverState::field)),                                             \
            [](JsonWriter& j, const DriverState& s) { Put(j, s.field); }                       \
    }

}  // namespace

const std::vector<StateField>& PersistentStateFields() {
    // offsetof is only guaranteed to work on standard-layout types, so a virtual function or a mix
    // of access levels in DriverState stops the build here.
    static_assert(std::is_standard_layout_v<DriverState>);
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<StateField> fields = {
        VEGADRV_STATE_FIELD(cursorX),
        VEGADRV_STATE_FIELD(cursorY),
        VEGADRV_STATE_FIELD(cursorShown),
        VEGADRV_STATE_FIELD(cursorStyle),
        VEGADRV_STATE_FIELD(cursorArm),
        VEGADRV_STATE_FIELD(colorIndex),
        VEGADRV_STATE_FIELD(zoomFactor),
        VEGADRV_STATE_FIELD(scaleTableZoom),
        VEGADRV_STATE_FIELD(currentX),
        VEGADRV_STATE_FIELD(currentY),
        VEGADRV_STATE_FIELD(windowMinX),
        VEGADRV_STATE_FIELD(windowMinY),
        VEGADRV_STATE_FIELD(windowMaxX),
        VEGADRV_STATE_FIELD(windowMaxY),
        VEGADRV_STATE_FIELD(viewOriginX),
        VEGADRV_STATE_FIELD(viewOriginY),
        VEGADRV_STATE_FIELD(savedColorIndex),
        VEGADRV_STATE_FIELD(savedZoomFactor),
        VEGADRV_STATE_FIELD(savedCurrentX),
        VEGADRV_STATE_FIELD(savedCurrentY),
        VEGADRV_STATE_FIELD(savedWindowMinX),
        VEGADRV_STATE_FIELD(savedWindowMinY),
        VEGADRV_STATE_FIELD(savedWindowMaxX),
        VEGADRV_STATE_FIELD(savedWindowMaxY),
        VEGADRV_STATE_FIELD(savedViewOriginX),
        VEGADRV_STATE_FIELD(savedViewOriginY),
        VEGADRV_STATE_FIELD(scaleTableSegment),
        VEGADRV_STATE_FIELD(scaleTableEntries),
        VEGADRV_STATE_FIELD(displayOpen),
        VEGADRV_STATE_FIELD(savedVideoMode),
        VEGADRV_STATE_FIELD(savedVideoPage),
        VEGADRV_STATE_FIELD(regionSaved),
        VEGADRV_STATE_FIELD(ColorMap),
        VEGADRV_STATE_FIELD(screenMaxX),
        VEGADRV_STATE_FIELD(screenMaxY),
        VEGADRV_STATE_FIELD(scaleTableSpan),
        VEGADRV_STATE_FIELD(colorCount),
        VEGADRV_STATE_FIELD(workBufferPtr),
        VEGADRV_STATE_FIELD(scratchPtr),
        VEGADRV_STATE_FIELD(rasterOp),
        VEGADRV_STATE_FIELD(planeMask),
        VEGADRV_STATE_FIELD(currentBank),
        VEGADRV_STATE_FIELD(savedRegion),
        VEGADRV_STATE_FIELD(spriteRow),
        VEGADRV_STATE_FIELD(spriteRows),
        VEGADRV_STATE_FIELD(spriteOffset),
        VEGADRV_STATE_FIELD(spriteWidth),
        VEGADRV_STATE_FIELD(spriteMask),
        VEGADRV_STATE_FIELD(spriteShape),
        VEGADRV_STATE_FIELD(symbolPending),
    };
    return fields;
}

void WriteStateJson(std::ostream& out, const DriverState& state) {
    JsonWriter j(out);
    j.beginObject();
    for (const StateField& f : PersistentStateFields()) {
        j.key(f.name);
        f.write(j, state);
    }
    j.endObject();
}

}  // namespace vegadrv::host
