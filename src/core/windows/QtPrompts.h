#pragma once
// Real message boxes and file dialogs behind the Prompts and FileDialogs seams.

#include "base/Prompts.h"
#include "core/FileDialogs.h"

class QtPrompts : public Prompts::Presenter {
public:
    Prompts::Answer show(const Prompts::Message& message) override;
};

class QtFileDialogs : public FileDialogs::Presenter {
public:
    std::optional<QString> choose(const FileDialogs::Request& request) override;
};
