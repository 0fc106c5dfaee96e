#pragma once
// Where a program's widgets are on the screen, as assistive technologies see them: the program
// runs on a session bus of its own with Qt's accessibility on, and the widgets are looked up on
// that session's accessibility bus (AT-SPI) by role and name ("page tab", "Disque"). Whole-program
// tests click what the screen really shows there, not a point measured once by hand.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wholeprogram {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    std::pair<int, int> Centre() const { return {x + width / 2, y + height / 2}; }
};

class AccessibleWidgets {
public:
    // Starts the session bus (dbus-daemon) with its files in folder, for the X display.
    AccessibleWidgets(const std::filesystem::path& folder, const std::string& display);
    ~AccessibleWidgets();
    AccessibleWidgets(const AccessibleWidgets&) = delete;
    AccessibleWidgets& operator=(const AccessibleWidgets&) = delete;

    // Whether the session bus came.
    bool Running() const { return !address_.empty(); }
    // The entries a program started on the session needs ("NAME=value").
    std::vector<std::string> ProgramEnvironment() const;
    // The first widget shown with that role whose whole name the pattern (a regular expression)
    // matches, in any program of the session, on the screen; nothing while there is none (or it
    // has no size).
    std::optional<ScreenRect> Find(const std::string& role, const std::string& namePattern) const;

private:
    std::filesystem::path folder_;
    std::string address_;  // the session bus's
    pid_t daemon_ = -1;
};

}  // namespace wholeprogram
