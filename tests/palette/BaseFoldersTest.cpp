#include "palette/BaseFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// An environment variable as it was, back when the test ends.
class KeptVariable {
public:
    explicit KeptVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~KeptVariable() { Set(name_, value_ ? value_->c_str() : nullptr); }

    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

} // namespace

// The variable names the folder when absolute; relative, empty or unset, it is ignored for the
// folder under the home, which is HOME when absolute, else the password database's.
TEST(BaseFoldersTest, AnAbsoluteVariableElseTheFolderUnderTheHome) {
    const KeptVariable config("XDG_CONFIG_HOME"), home("HOME");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string own = std::string(user->pw_dir) + "/.config";
    struct Case {
        const char* value;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/etc/xdg-user", "/home/someone", "/etc/xdg-user"},
        {"/", "/home/someone", "/"},
        {"config", "/home/someone", "/home/someone/.config"},
        {"./config", "/home/someone", "/home/someone/.config"},
        {"~/.config", "/home/someone", "/home/someone/.config"},
        {"", "/home/someone", "/home/someone/.config"},
        {nullptr, "/home/someone", "/home/someone/.config"},
        {"/etc/xdg-user", nullptr, "/etc/xdg-user"},
        {nullptr, nullptr, own},
        {nullptr, "", own},
        {"relative", "home/someone", own},
    };
    for (const Case& c : cases) {
        KeptVariable::Set("XDG_CONFIG_HOME", c.value);
        KeptVariable::Set("HOME", c.home);
        EXPECT_EQ(BaseFolder("XDG_CONFIG_HOME", ".config"), c.folder)
            << (c.value ? c.value : "unset") << " with HOME " << (c.home ? c.home : "unset");
    }
}

// Each variable is its own: the state folder's rule reads XDG_STATE_HOME alone.
TEST(BaseFoldersTest, EachVariableNamesItsOwnFolder) {
    const KeptVariable config("XDG_CONFIG_HOME"), state("XDG_STATE_HOME"), home("HOME");
    KeptVariable::Set("HOME", "/home/someone");
    KeptVariable::Set("XDG_CONFIG_HOME", "/etc/config");
    KeptVariable::Set("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(BaseFolder("XDG_STATE_HOME", ".local/state"), "/home/someone/.local/state");
    EXPECT_EQ(BaseFolder("XDG_CONFIG_HOME", ".config"), "/etc/config");
}
