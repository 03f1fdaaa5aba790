#pragma once

#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

namespace KM {

// Base of every record: id, display name and the change stamp (time of the last change in
// seconds since the epoch, and the id of the user who made it).
template <typename K, typename V>
class TAbstractID
{
public:
    explicit TAbstractID(const K& id = K(), const V& name = V(), void* owner = nullptr) : id(id), name(name), owner(owner) {}

    TAbstractID(const TAbstractID& other) : id(other.id), name(other.name), owner(other.owner) {}

    // The change stamp stays with the target; records that want it copied copy it themselves.
    TAbstractID& operator=(const TAbstractID& other)
    {
        if (this != &other) {
            setId(other.id);
            setName(other.name);
            owner = other.owner;
        }
        return *this;
    }

    virtual ~TAbstractID() = default;
    virtual void setId(const K& newId) { id = newId; }
    virtual void setName(const V& newName) { name = newName; }
    virtual void setText(const std::string& newText) { text = newText; }
    virtual void setValue(const qint64& newValue) { value = newValue; }
    virtual std::vector<std::unique_ptr<TAbstractID>>& children() { return childList; }

    K getId() const { return id; }
    V getName() const { return name; }
    qint64 getValue() const { return value; }
    std::string getText() const { return text; }
    void* getOwner() const { return owner; }
    void setOwner(void* newOwner) { owner = newOwner; }

protected:
    K id;
    V name;
    qint64 value = 0;
    std::string text;
    std::vector<std::unique_ptr<TAbstractID>> childList;
    void* owner = nullptr;
};

class AbstractIntID : public TAbstractID<int, std::string>
{
public:
    AbstractIntID() : TAbstractID<int, std::string>(0) {}
    AbstractIntID(int id, const std::string& name) : TAbstractID<int, std::string>(id, name) {}
};

class AbstractStrID : public TAbstractID<std::string, std::string>
{
public:
    AbstractStrID() = default;
    AbstractStrID(const std::string& id, const std::string& name) : TAbstractID<std::string, std::string>(id, name) {}
};

} // namespace KM
