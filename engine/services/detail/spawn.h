#pragma once
// Starting a desktop helper program (xdg-open) without a shell and without waiting for it.

#include <string>
#include <vector>

namespace gz::detail {

// The full path of `program` found on $PATH (or `program` itself when it holds a '/' and is
// executable); "" when there is none.
std::string FindProgram(const std::string& program);

// Starts argv[0] with exactly these arguments — no shell sees them, so a file name full of
// quotes, spaces or "$(...)" is passed through as it is. Returns at once; a helper thread reaps
// the child when it ends. False, with `error` set, when the program cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace gz::detail
