#pragma once

#include "store/tabledef.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class Filter;

// Which records of one table, and in which order: the conditions of filters and of fixed field
// values, always carried as bound parameters, never as pasted text. Cursors, whole-table reads
// and whole-set writes all select their records through one of these.
class Selection
{
public:
    Selection(const Database &db, const TableDef &def);
    // As the office server would read it for that desk, or the embedded register for none: for
    // building statements without a connection.
    Selection(const TableDef &def, const QString &serverDesk);

    const TableDef &def() const { return *m_def; }

    // What a statement reads a field (or a folded or sort column) by: its column, or on the
    // office server, for a field kept per desk, whether this desk marked the record (0 or 1).
    QString column(const FieldDef &field) const;
    QString column(const QString &name) const;
    // The condition that this desk marked the record (or not), where the field is kept per desk
    // on the office server: a join the server answers from the marks' key, not a test of every
    // record. Empty where the field is a column like any other.
    QString deskCondition(const FieldDef &field, bool marked) const;
    // Whether the field's value lives in the desks' marks here rather than in its column.
    bool inDeskMarks(const FieldDef &field) const { return field.perDesk && !m_desk.isEmpty(); }
    // The desk's name as a quoted constant (office server only).
    const QString &deskConstant() const { return m_deskConstant; }

    // Only the records that pass the filter. Throws StoreError when it names an unknown field.
    void addFilter(const Filter &filter, bool caseInsensitive);
    // Only the records whose field holds the value, compared as the field stores it.
    void addEquals(const FieldDef &field, const QVariant &value);
    // Only the record of that row id.
    void addRowId(qint64 rowId);
    // The order of one of the table's named indexes; empty: stored order. Throws StoreError for
    // an index the table does not have.
    void setIndexName(const QString &indexName);

    // The conditions joined by AND; empty when every record passes.
    QString where() const { return m_conditions.join(QStringLiteral(" AND ")); }
    // " WHERE ..." to append to a statement, or nothing.
    QString whereClause() const;
    const QVariantList &binds() const { return m_binds; }
    // The ORDER BY list, ending with the row id, so that the order is total; empty values first.
    QString order() const;
    // The same order backward.
    QString reverseOrder() const;
    // The quoted column of the index order; empty in stored order.
    const QString &orderColumn() const { return m_orderColumn; }

    static QString quoted(const QString &name);

private:
    const TableDef *m_def;
    QString m_desk; // empty on the embedded register
    QString m_deskConstant;
    QStringList m_conditions;
    QVariantList m_binds;
    QString m_orderColumn;
};
