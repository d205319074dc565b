/*
 * Looks up registered document kinds by header file type or new-command, returning the first match
 * in registration order, or null; zero never matches.
 */
#include "shell/WindowFactories.h"

namespace halvex {

const DocumentFactory *WindowFactories::kindForFileType(int fileType) const
{
    for (const DocumentFactory &k : m_kinds)
        if (k.fileType != 0 && k.fileType == fileType)
            return &k;
    return nullptr;
}

const DocumentFactory *WindowFactories::kindForCommand(int command) const
{
    for (const DocumentFactory &k : m_kinds)
        if (k.newCommand != 0 && k.newCommand == command)
            return &k;
    return nullptr;
}

} // namespace halvex
