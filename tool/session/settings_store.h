#pragma once

#include <QObject>
#include <string>
#include <utility>

#include "core/app/settings.h"

// The settings the tool runs with, and the one way to change one of them while it runs: by its
// typed key, with the key's range, announced to whoever shows it (the options panel). Loading
// the file replaces them all at once.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(kxr::Settings &values, QObject *parent = nullptr)
        : QObject(parent)
        , m_values(values)
    {
    }

    const kxr::Settings &values() const { return m_values; }
    template <typename T> const T &get(const kxr::SettingKey<T> &key) const { return m_values.get(key); }
    template <typename T, typename V> void set(const kxr::SettingKey<T> &key, V &&value)
    {
        if (m_values.set(key, T(std::forward<V>(value))))
            emit changed(key.name);
    }
    // the file was read again: every setting may have changed
    void replace(kxr::Settings values)
    {
        m_values = std::move(values);
        emit changed(nullptr);
    }

signals:
    // the key's name, or nullptr when all of them were replaced
    void changed(const char *key);

private:
    kxr::Settings &m_values;
};
