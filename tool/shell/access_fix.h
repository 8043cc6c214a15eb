#pragma once

#include <QObject>
#include <QStringList>
#include <filesystem>
#include <functional>

class QWidget;

namespace kxr::tool {

// Runs one program as root. The arguments are handed over one by one, never to a shell.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // false where there is no way to ask for the administrator (no polkit)
    virtual bool available() const = 0;
    // the command as the user is shown it, to read before it runs
    virtual QString shown(const QStringList &argv) const = 0;
    // starts `argv` and answers later on the window thread: ok, or why not
    virtual void run(const QStringList &argv, std::function<void(bool ok, const QString &error)> done) = 0;
};

// polkit's pkexec: it asks for the password itself
class PkexecRunner final : public QObject, public CommandRunner {
    Q_OBJECT
public:
    bool available() const override;
    QString shown(const QStringList &argv) const override;
    void run(const QStringList &argv, std::function<void(bool ok, const QString &error)> done) override;
};

// "Fix access": first looks for our udev rule where udev reads it (`ruleFolders`); with one in
// place nothing is written, and the user is told what is left (the replug, or a session that is
// not the seat's). Only without one does it install the rule (from beside the program or the
// installed layout) and reload the rules through `runner`, with the commands shown first; where
// nothing can ask for the password, the commands are shown to copy. `done` gets true once the
// rule is in place; the user then replugs the controller, and the next enumeration opens it.
void fixAccess(QWidget *parent, const std::filesystem::path &programFolder,
    const std::vector<std::filesystem::path> &ruleFolders, CommandRunner &runner,
    const std::function<void(bool ruleInPlace)> &done = {});

} // namespace kxr::tool
