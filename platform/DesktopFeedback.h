#pragma once
// What the window system knows of the user at the keyboard and the sounds it
// plays: the state of a key right now and the system sound of a message kind;
// and the word the user gets when the desktop refused something handed to it.
// Without a window system (tests, the command line) no key is held, the
// sounds are silent and refusals go unsaid; the program installs its own
// implementation.

#include <string>

// Key numbers as the program's callers use them.
inline constexpr int kKeyShift = 0x10;
inline constexpr int kKeyControl = 0x11;
inline constexpr int kKeyAlt = 0x12;
inline constexpr int kKeyEscape = 0x1B;

// Sound kinds, by the kind of message they go with.
inline constexpr int kSoundDefault = 0;
inline constexpr int kSoundError = 0x10;
inline constexpr int kSoundQuestion = 0x20;
inline constexpr int kSoundWarning = 0x30;
inline constexpr int kSoundInformation = 0x40;
inline constexpr int kSoundSimpleBeep = -1;

// Why the desktop did not take a file, an address or a mail handed to it.
enum class DesktopRefusal {
    // The desktop's helper program is not installed (or cannot be started).
    kNoHelper,
    // The helper did not understand the request.
    kBadRequest,
    // The file does not exist.
    kNotFound,
    // Nothing on the desktop handles this kind of file or address.
    kNoHandler,
    // The program that should have handled it failed.
    kFailed,
    // The file cannot be read.
    kNoAccess
};

class DesktopFeedback {
public:
    virtual ~DesktopFeedback() = default;
    // True while the key is held down.
    virtual bool IsKeyDown(int /*key*/) const { return false; }
    virtual void Beep(int /*soundKind*/) const {}
    // The desktop's helper (argv[0] of the request) did not take subject (the
    // file or address handed over), for the reason given.
    virtual void ReportRefusal(const std::string& /*subject*/, const std::string& /*helper*/,
                               DesktopRefusal /*why*/) const {}
    // A refusal may come late (Shell::LateDesktopRefusalsPending): the window
    // looks for it until none is pending any more.
    virtual void ExpectLateAnswers() const {}
};

// The implementation in use; by default the silent one with no key held.
const DesktopFeedback& CurrentDesktopFeedback();
// Installs an implementation (not owned); returns the one it replaces (null
// when none was installed); null restores the default.
const DesktopFeedback* InstallDesktopFeedback(const DesktopFeedback* feedback);
