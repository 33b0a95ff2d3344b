#include "store/selection.h"

#include "store/database.h"
#include "store/filter.h"
#include "store/storeerror.h"
#include "store/tables.h"

Selection::Selection(const Database &db, const TableDef &def)
    : Selection(def, db.isServer() ? db.desk() : QString())
{ }

Selection::Selection(const TableDef &def, const QString &serverDesk)
    : m_def(&def)
    , m_desk(serverDesk)
    // Standard SQL quoting, as the server reads text constants.
    , m_deskConstant(serverDesk.isEmpty() ? QString() : Filter::quote(serverDesk))
{ }

QString Selection::column(const FieldDef &field) const
{
    if (!inDeskMarks(field))
        return quoted(field.name);
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(deskCondition(field, true));
}

QString Selection::column(const QString &name) const
{
    const int index = m_def->fieldIndex(name);
    return index >= 0 ? column(m_def->fields[index]) : quoted(name);
}

QString Selection::deskCondition(const FieldDef &field, bool marked) const
{
    if (!inDeskMarks(field))
        return {};
    return QStringLiteral("%1EXISTS (SELECT 1 FROM %2 WHERE \"Munkaallomas\" = %3 AND \"Sor\" = "
                          "%4.rowid)")
        .arg(marked ? QString() : QStringLiteral("NOT "), quoted(tables::deskMarks), m_deskConstant,
             quoted(m_def->name));
}

QString Selection::quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void Selection::addFilter(const Filter &filter, bool caseInsensitive)
{
    const Filter::Sql sql = filter.toSql(*this, caseInsensitive);
    if (sql.where.isEmpty())
        return;
    m_conditions << QLatin1Char('(') + sql.where + QLatin1Char(')');
    m_binds += sql.binds;
}

void Selection::addEquals(const FieldDef &field, const QVariant &value)
{
    m_conditions << column(field) + QStringLiteral(" = ?");
    m_binds << toColumn(field.kind, storedValue(field, value));
}

void Selection::addRowId(qint64 rowId)
{
    m_conditions << QStringLiteral("rowid = ?");
    m_binds << rowId;
}

void Selection::setIndexName(const QString &indexName)
{
    if (indexName.isEmpty()) {
        m_orderColumn.clear();
        return;
    }
    const IndexDef *index = m_def->index(indexName);
    if (!index)
        throw StoreError(QStringLiteral("Ismeretlen index: %1").arg(indexName));
    const FieldDef &field = m_def->fields[m_def->fieldIndex(index->field)];
    m_orderColumn = quoted(field.folded ? TableDef::sortColumn(field.name) : field.name);
}

QString Selection::whereClause() const
{
    return m_conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where();
}

QString Selection::order() const
{
    // Said outright, since the server would put empty values last; SQLite reads it as its own
    // order and walks the same index.
    return m_orderColumn.isEmpty() ? QStringLiteral("rowid")
                                   : m_orderColumn + QStringLiteral(" NULLS FIRST, rowid");
}

QString Selection::reverseOrder() const
{
    return m_orderColumn.isEmpty() ? QStringLiteral("rowid DESC")
                                   : m_orderColumn + QStringLiteral(" DESC NULLS LAST, rowid DESC");
}
