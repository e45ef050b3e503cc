#pragma once

// How deeply the Recalculate runs of a SizeFields nest, measured from outside.

#include "core/size_fields.h"

#include <algorithm>
#include <memory>

namespace drevalo::testing {

// Each Change starts one Recalculate run, and while only those runs write fields from inside a
// Change, the raises nest as the runs do: followed here from their beginnings and ends. A
// listener that writes a field nests them deeper, which this counts too.
class RecalculationDepth {
public:
    // Follows `fields` from its next Change on; it may outlive this object.
    explicit RecalculationDepth(SizeFields& fields) {
        fields.OnChangeBegins(
            [depth = depth_](int) { depth->deepest = std::max(depth->deepest, ++depth->now); });
        fields.OnChange([depth = depth_](int) { --depth->now; });
    }

    // The deepest nesting since this object began or the last reset: 0 when no run started,
    // 1 for a run that started no other.
    int Deepest() const { return depth_->deepest; }
    void Reset() { depth_->deepest = 0; }

private:
    struct Depth {
        int now = 0;
        int deepest = 0;
    };
    std::shared_ptr<Depth> depth_ = std::make_shared<Depth>();
};

} // namespace drevalo::testing
