// DialogSound: playing the dialogs' sounds by name.

#include "dialogs/DialogSound.h"

#include "media/Sound.h"

namespace {

std::function<void(const std::string&)>& Observer()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace

void DialogSound::Play(const std::string& name)
{
    // Calling an empty function would throw, so it is tested first.
    if (Observer())
        Observer()(name);
    Sound::Play(name, nullptr, -1, 1);
}

void DialogSound::SetObserver(std::function<void(const std::string&)> observer)
{
    Observer() = std::move(observer);
}
