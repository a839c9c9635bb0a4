#pragma once
// The tree of a result as nlohmann::json builds it, member by member: the reply writer's tests
// compare the text it writes with this independent reading of the same value.
#include "ipc/json.hpp"
#include "ipc/record.hpp"

namespace fennmoor::ipc {

template <class T>
Json write(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return value ? write(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& element : value) out.push_back(write(element));
        return out;
    } else if constexpr (IsPair<T>::value) {
        Json out = Json::array();
        out.push_back(write(value.first));
        out.push_back(write(value.second));
        return out;
    } else if constexpr (IsRecord<T>) {
        Json out = Json::object();
        std::apply([&](const auto&... def) { (out.emplace(std::string(def.name), write(value.*(def.member))), ...); },
                   T::fields());
        return out;
    } else {
        return Json(value);  // text, integers, booleans; doubles that are not finite become null on output
    }
}

}  // namespace fennmoor::ipc
