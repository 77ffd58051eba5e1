// KvRepeatCache: the result of a per-pixel function for the word seen last.
#pragma once

#include <QRgb>

#include <type_traits>

// Renders hold long runs of one colour (backgrounds, flat shading), and the
// colour stages are pure functions of the pixel word: a run costs one call.
// Only for functions whose result depends on the word alone.
template <typename Op> class KvRepeatCache
{
public:
    using Result = std::invoke_result_t<Op&, QRgb>;

    explicit KvRepeatCache(Op op) : m_op(op), m_out(m_op(m_in)) { }

    Result operator()(QRgb word)
    {
        if (word != m_in) {
            m_in = word;
            m_out = m_op(word);
        }
        return m_out;
    }

private:
    Op m_op;
    QRgb m_in = 0;
    Result m_out;
};
