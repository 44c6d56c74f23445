#include "support/ScriptedPrompts.h"

#include <QStringList>

ScriptedPrompts::ScriptedPrompts()
    : m_previous(Prompts::presenter())
{
    Prompts::setPresenter(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::setPresenter(m_previous);
}

Prompts::Answer ScriptedPrompts::show(const Prompts::Message& message)
{
    m_shown.push_back(message);
    if (whenShown)
        whenShown(message);
    if (m_answers.empty())
        return message.defaultAnswer;
    const Prompts::Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Prompts::Message& m : m_shown)
        out << m.text;
    return out;
}

ScriptedFileDialogs::ScriptedFileDialogs()
    : m_previous(FileDialogs::presenter())
{
    FileDialogs::setPresenter(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    FileDialogs::setPresenter(m_previous);
}

std::optional<QString> ScriptedFileDialogs::choose(const FileDialogs::Request& request)
{
    m_requests.push_back(request);
    if (m_answers.empty())
        return std::nullopt;
    std::optional<QString> a = m_answers.front();
    m_answers.pop_front();
    return a;
}
