#pragma once

// A count of the heap allocations of a test program.

#include <cstddef>

namespace drevalo::testing {

// Heap allocations made through operator new by this test program so far. Counting is off in
// sanitizer builds, whose allocator must not be replaced: Available() then says false.
bool AllocationCountAvailable();
std::size_t AllocationCount();

} // namespace drevalo::testing
