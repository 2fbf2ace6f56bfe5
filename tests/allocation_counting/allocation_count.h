#pragma once

namespace platform::testing {

// Allocations made through operator new since the program started. Only binaries that link the
// allocation-counting library have it: that library replaces the global allocation functions, which
// would disturb any other suite sharing the process.
long AllocationCount();

}  // namespace platform::testing
