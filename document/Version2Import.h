#pragma once
// The import of version-2.02 files: the old file read into a temporary
// document of its kind, the user told (3141) and asked the language of the
// new file, a new document of the current model made and filled by the
// kind's conversion. The new document takes the old file's path and opens
// modified and converted, so that the first save asks before it replaces
// the old file, which is only ever read.

#include "core/CStringW.h"

#include <memory>

class OrvCartella;

class Version2Import {
public:
    static constexpr int kConversionText = 3141;
    static constexpr int kIncompleteText = 3143;

    // password: the one given to the open (null or empty: the user is asked
    // when the file has one and anyone can answer). Null on failure: a file
    // that is no 2.02 file or is damaged, a kind without logic (3057), a
    // refused password (3064) or a cancelled settings dialog. Without
    // checkPassword the password is not checked (the file is still kept
    // protected). passwordRefused (when given) is set when the password was
    // refused.
    static std::unique_ptr<OrvCartella> Run(const CStringW& path, const CStringW* password, bool checkPassword,
                                            bool* passwordRefused = nullptr);
};
