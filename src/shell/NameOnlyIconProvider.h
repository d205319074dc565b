#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

#include <vector>

namespace halvex {

// Names the type of a listed file, and picks its icon, from its name alone: a file dialog that
// lists a folder then opens none of its files, so that a FIFO there, or a link that another
// process switches to one, cannot stop it. A file dialog asks again for every file of a folder
// each time anything in it changes; each type's icon and text are looked up once, and each
// name's type once, so that a folder where other programs keep creating and removing files
// costs no more than listing it.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

    // How many times a type's icon and text were looked up so far.
    [[nodiscard]] int typeLookUps() const { return m_typeLookUps; }

private:
    struct Kind {
        QIcon icon;
        QString text;
    };

    [[nodiscard]] const Kind &kindOf(const QString &fileName) const;
    [[nodiscard]] Kind lookUp(const QMimeType &type) const;

    QMimeDatabase m_types;
    mutable std::vector<Kind> m_kinds;
    mutable QHash<QString, int> m_typeKinds; // type name: its index in m_kinds
    mutable QHash<QString, int> m_nameKinds; // file name: its type's index in m_kinds
    mutable int m_typeLookUps = 0;
};

} // namespace halvex
