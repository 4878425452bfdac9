#ifndef YNAMEDLIST_H
#define YNAMEDLIST_H

#include <QString>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

// An ordered list of named values (controls, states) owned one by one, so that
// a reference to an item survives later additions, and copied deeply. Names
// need not be unique; the operations by name act on the first match.
template<class T> class YNamedList
{
public:
    YNamedList() = default;
    YNamedList(const YNamedList &other) { *this = other; }
    YNamedList &operator=(const YNamedList &other)
    {
        if (this == &other)
            return *this;
        m_items.clear();
        m_items.reserve(other.m_items.size());
        for (const auto &item : other.m_items)
            m_items.push_back(std::make_unique<T>(*item));
        return *this;
    }

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    T &at(int index) { return *m_items[size_t(index)]; }
    const T &at(int index) const { return *m_items[size_t(index)]; }
    const T &last() const { return *m_items.back(); }

    int indexOf(const QString &name) const
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->name() == name)
                return int(i);
        }
        return -1;
    }

    // Replaces the first item of the same name, or appends a copy; returns its index.
    int set(const T &value)
    {
        const int index = indexOf(value.name());
        if (index >= 0) {
            *m_items[size_t(index)] = value;
            return index;
        }
        return append(value);
    }

    // Appends a copy whatever its name; returns its index.
    int append(const T &value)
    {
        m_items.push_back(std::make_unique<T>(value));
        return count() - 1;
    }

    // The first item of that name; a new one of that name is appended when none has it.
    T &byName(const QString &name)
    {
        const int index = indexOf(name);
        return at(index >= 0 ? index : set(T(name)));
    }

    // Reads a new item from the element the reader stands on and appends it,
    // whatever its name; false (nothing appended) when the read fails.
    bool appendRead(QXmlStreamReader &reader)
    {
        auto item = std::make_unique<T>();
        if (!item->read(reader))
            return false;
        m_items.push_back(std::move(item));
        return true;
    }

    // False for an index out of range, negative ones included.
    bool remove(int index)
    {
        if (unsigned(index) >= m_items.size())
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }

    void clear() { m_items.clear(); }

    // base itself when no item has that name, else base followed by
    // suffix (holding %1) with the first number from 1 that is free.
    QString uniqueName(const QString &base, const QString &suffix) const
    {
        QString candidate = base;
        for (int n = 1; indexOf(candidate) >= 0; ++n)
            candidate = base + suffix.arg(n);
        return candidate;
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

#endif
