// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/AppFolders.h"

#include "QtPrinters.h"
#include <QByteArray>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {
// Sets environment variables for one test and puts the old values back.
class Environment
{
public:
    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    ~Environment()
    {
        for (const auto &[name, value] : m_old) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    void remember(const char *name) { m_old.push_back({name, qgetenv(name)}); }
    std::vector<std::pair<const char *, QByteArray>> m_old;
};

// Without HOME (and XDG_DATA_HOME) the per-user folder lies in the home folder the password
// database names for the account, not in the root folder.
TEST(AppFolders, HomeWithoutEnvironment)
{
    const struct passwd *entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const QString home = WithTrailingSlash(QString::fromUtf8(entry->pw_dir));
    const struct { const char *what; const char *home; QString expected; } cases[] = {
        {"unset", nullptr, home},
        {"empty", "", home},
        {"relative", "some/where", home},
        {"set", "/tmp/elsewhere", "/tmp/elsewhere/"},
    };
    for (const auto &c : cases) {
        Environment env;
        env.unset("XDG_DATA_HOME");
        if (c.home)
            env.set("HOME", c.home);
        else
            env.unset("HOME");
        EXPECT_EQ(HomeFolder(), c.expected) << c.what;
        EXPECT_EQ(PerUserDataFolder(), c.expected + ".local/share/") << c.what;
    }
}
}
