#include "shell/NameOnlyIconProvider.h"

#include <QFileInfo>

namespace halvex {
namespace {
// Names remembered at most; a folder where files come and go under new names fills them, and
// they start again empty.
constexpr qsizetype kMaxNames = 1 << 16;
} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    return kindOf(info.fileName()).icon;
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (!info.isFile()) // a folder, a drive or no file: nothing to read
        return QFileIconProvider::type(info);
    return kindOf(info.fileName()).text;
}

const NameOnlyIconProvider::Kind &NameOnlyIconProvider::kindOf(const QString &fileName) const
{
    if (const auto known = m_nameKinds.constFind(fileName); known != m_nameKinds.cend())
        return m_kinds[size_t(known.value())];
    const QMimeType type = m_types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    int index = m_typeKinds.value(type.name(), -1);
    if (index < 0) {
        index = int(m_kinds.size());
        m_kinds.push_back(lookUp(type));
        m_typeKinds.insert(type.name(), index);
    }
    if (m_nameKinds.size() >= kMaxNames)
        m_nameKinds.clear();
    m_nameKinds.insert(fileName, index);
    return m_kinds[size_t(index)];
}

// Asked once per type: Qt searches every folder of the theme again on each ask for an icon the
// theme lacks.
NameOnlyIconProvider::Kind NameOnlyIconProvider::lookUp(const QMimeType &type) const
{
    ++m_typeLookUps;
    Kind kind;
    kind.icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (kind.icon.isNull())
        kind.icon = icon(File);
    kind.text = type.comment().isEmpty() ? type.name() : type.comment();
    return kind;
}

} // namespace halvex
