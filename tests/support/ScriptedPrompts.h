#pragma once
// Answers message boxes and file dialogs in advance and records what was shown. A new
// instance installs itself and restores the previous one when it goes.

#include "base/Prompts.h"
#include "core/FileDialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedPrompts : public Prompts::Presenter {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // The answer to the next message; without one the message's default answer is taken.
    void answerNext(Prompts::Answer answer) { m_answers.push_back(answer); }
    // Runs when a message is shown, before it is answered: what the user or another program
    // does meanwhile.
    std::function<void(const Prompts::Message&)> whenShown;
    Prompts::Answer show(const Prompts::Message& message) override;

    const std::vector<Prompts::Message>& shown() const { return m_shown; }
    // The texts of the messages shown so far.
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    Prompts::Presenter* m_previous;
    std::deque<Prompts::Answer> m_answers;
    std::vector<Prompts::Message> m_shown;
};

class ScriptedFileDialogs : public FileDialogs::Presenter {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The path chosen in the next dialog; nothing means the user cancels.
    void chooseNext(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
    std::optional<QString> choose(const FileDialogs::Request& request) override;

    const std::vector<FileDialogs::Request>& requests() const { return m_requests; }

private:
    FileDialogs::Presenter* m_previous;
    std::deque<std::optional<QString>> m_answers;
    std::vector<FileDialogs::Request> m_requests;
};
