#ifndef YORDEREDHASH_H
#define YORDEREDHASH_H

#include <QHash>
#include <QStringList>

// A hash from text keys that remembers insertion order, so that everything
// walking it (and every signal sent while walking it) comes out in the same
// order on every run.
template<typename T> class YOrderedHash
{
public:
    bool contains(const QString &key) const { return m_values.contains(key); }
    T value(const QString &key) const { return m_values.value(key); }
    T *find(const QString &key)
    {
        auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &it.value();
    }
    const T *find(const QString &key) const
    {
        auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? nullptr : &it.value();
    }
    void insert(const QString &key, const T &value)
    {
        if (!m_values.contains(key))
            m_keys.append(key);
        m_values.insert(key, value);
    }
    bool remove(const QString &key)
    {
        if (!m_values.remove(key))
            return false;
        m_keys.removeOne(key);
        return true;
    }
    void clear()
    {
        m_keys.clear();
        m_values.clear();
    }
    // Keys in insertion order.
    const QStringList &keys() const { return m_keys; }
    int size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QStringList m_keys;
    QHash<QString, T> m_values;
};

#endif
