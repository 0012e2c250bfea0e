#pragma once

#include <QList>

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace kit {

// A list of values kept in runs ("chunks") of about `chunkSize` values, each run implicitly
// shared on its own. Copying the list costs one reference count, as with QList; changing a
// value, adding one at either end or removing one copies only the run it lies in and the short
// array of runs, never the whole list. So a long list of large records that is handed out as
// a snapshot after every change (observers and a writer thread hold copies) can still change
// in time independent of its length.
//
// The interface is QList's, minus what would hand out the whole list for writing: iteration is
// read-only (a non-const QList iteration would copy every run); values change through
// `operator[]`, `first` and `last`, which copy the one run they reach when it is shared.
template <typename T>
class ChunkedList {
public:
    // The runs an end addition opens hold this many values; runs split when one grows past
    // twice as many in the middle, and runs left small by removals merge with a neighbour.
    static constexpr qsizetype chunkSize = 64;

    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using const_reference = const T &;
    using reference = const T &;
    using const_pointer = const T *;
    using pointer = const T *;

    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using reference = const T &;
        using pointer = const T *;

        const_iterator() = default;

        reference operator*() const { return m_list->m_chunks.at(m_chunk).at(m_offset); }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }

        const_iterator &operator++()
        {
            ++m_index;
            if (++m_offset == m_list->m_chunks.at(m_chunk).size() && m_chunk + 1 < m_list->m_chunks.size()) {
                ++m_chunk;
                m_offset = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator &operator--()
        {
            --m_index;
            if (m_offset == 0) {
                --m_chunk;
                m_offset = m_list->m_chunks.at(m_chunk).size();
            }
            --m_offset;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator before = *this;
            --*this;
            return before;
        }
        const_iterator &operator+=(difference_type n)
        {
            *this = m_list->iteratorAt(m_index + n);
            return *this;
        }
        const_iterator &operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.m_index - b.m_index; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_index == b.m_index; }
        friend std::strong_ordering operator<=>(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        friend class ChunkedList;
        const_iterator(const ChunkedList *list, qsizetype index, qsizetype chunk, qsizetype offset)
            : m_list(list), m_index(index), m_chunk(chunk), m_offset(offset)
        {
        }

        const ChunkedList *m_list = nullptr;
        qsizetype m_index = 0;
        qsizetype m_chunk = 0;
        qsizetype m_offset = 0;
    };
    using iterator = const_iterator;

    ChunkedList() = default;
    ChunkedList(std::initializer_list<T> values) : ChunkedList(values.begin(), values.end()) {}
    // Taken from a QList: the values are copied into runs once. Implicit, so a list built the
    // usual way can be assigned.
    ChunkedList(const QList<T> &values) : ChunkedList(values.cbegin(), values.cend()) {}
    template <std::input_iterator Iterator>
    ChunkedList(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            append(*first);
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    qsizetype length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }
    // Nothing to set aside ahead: runs are made as values arrive.
    void reserve(qsizetype) {}

    const T &at(qsizetype i) const
    {
        const auto [chunk, offset] = locate(i);
        return m_chunks.at(chunk).at(offset);
    }
    const T &operator[](qsizetype i) const { return at(i); }
    T &operator[](qsizetype i)
    {
        const auto [chunk, offset] = locate(i);
        return m_chunks[chunk][offset];
    }
    const T &first() const { return m_chunks.constFirst().constFirst(); }
    const T &constFirst() const { return first(); }
    const T &front() const { return first(); }
    T &first() { return m_chunks.first().first(); }
    const T &last() const { return m_chunks.constLast().constLast(); }
    const T &constLast() const { return last(); }
    const T &back() const { return last(); }
    T &last() { return m_chunks.last().last(); }
    T value(qsizetype i) const { return i >= 0 && i < m_size ? at(i) : T(); }

    const_iterator begin() const { return const_iterator(this, 0, 0, 0); }
    const_iterator end() const
    {
        return m_chunks.isEmpty() ? begin()
                                  : const_iterator(this, m_size, m_chunks.size() - 1, m_chunks.constLast().size());
    }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constEnd() const { return end(); }

    void prepend(T value) { insert(0, std::move(value)); }
    void append(T value) { insert(m_size, std::move(value)); }
    void push_back(T value) { insert(m_size, std::move(value)); }
    void append(const ChunkedList &values)
    {
        for (const T &value : values)
            append(value);
    }
    // Adds `run` at the end as a run of its own, its values kept where they are: a list read a
    // block at a time takes each block whole. A run may hold up to twice `chunkSize` values, as
    // one grown by insertions may.
    void appendRun(QList<T> run)
    {
        Q_ASSERT(run.size() <= 2 * chunkSize);
        if (run.isEmpty())
            return;
        m_starts.append(m_size);
        m_size += run.size();
        m_chunks.append(std::move(run));
    }
    ChunkedList &operator<<(T value)
    {
        append(std::move(value));
        return *this;
    }

    void insert(qsizetype i, T value)
    {
        Q_ASSERT(i >= 0 && i <= m_size);
        // At either end a full run stays as it is and a new one opens, so a list that only
        // grows at its ends is made of full runs that never change again.
        if (m_chunks.isEmpty() || (i == 0 && m_chunks.constFirst().size() >= chunkSize)) {
            m_chunks.prepend(QList<T>());
            m_starts.prepend(0);
        } else if (i == m_size && m_chunks.constLast().size() >= chunkSize) {
            m_chunks.append(QList<T>());
            m_starts.append(m_size);
        }
        auto [chunk, offset] = locateForInsert(i);
        if (m_chunks.at(chunk).size() >= 2 * chunkSize) {
            split(chunk);
            std::tie(chunk, offset) = locateForInsert(i);
        }
        m_chunks[chunk].insert(offset, std::move(value));
        shiftStarts(chunk, 1);
    }

    T takeAt(qsizetype i)
    {
        const auto [chunk, offset] = locate(i);
        T taken = m_chunks[chunk].takeAt(offset);
        shiftStarts(chunk, -1);
        settle(chunk);
        return taken;
    }
    void removeAt(qsizetype i) { takeAt(i); }
    T takeFirst() { return takeAt(0); }
    T takeLast() { return takeAt(m_size - 1); }
    void removeFirst() { takeAt(0); }
    void removeLast() { takeAt(m_size - 1); }

    // Moves the value at `from` to index `to`, as QList::move does.
    void move(qsizetype from, qsizetype to)
    {
        if (from == to)
            return;
        insert(to, takeAt(from));
    }

    // Removes the values `predicate` holds for, asking it once per value in order; only runs
    // that lose a value are copied.
    template <typename Predicate>
    qsizetype removeIf(Predicate predicate)
    {
        qsizetype removed = 0;
        for (qsizetype chunk = 0; chunk < m_chunks.size(); ++chunk) {
            const QList<T> &values = m_chunks.at(chunk);
            const auto hit = std::find_if(values.cbegin(), values.cend(), [&](const T &value) { return predicate(value); });
            if (hit == values.cend())
                continue;
            QList<T> kept(values.cbegin(), hit);
            kept.reserve(values.size());
            for (auto it = std::next(hit); it != values.cend(); ++it) {
                if (!predicate(*it))
                    kept.append(*it);
            }
            removed += values.size() - kept.size();
            m_chunks[chunk] = std::move(kept);
        }
        if (removed > 0) {
            m_chunks.removeIf([](const QList<T> &values) { return values.isEmpty(); });
            restart();
        }
        return removed;
    }

    void clear()
    {
        m_chunks.clear();
        m_starts.clear();
        m_size = 0;
    }

    // True when both are the very same unchanged list, as QList::isSharedWith.
    bool isSharedWith(const ChunkedList &other) const { return m_chunks.isSharedWith(other.m_chunks); }

    // The values as one QList: a copy of every value, for code that needs contiguous storage.
    QList<T> toList() const
    {
        QList<T> values;
        values.reserve(m_size);
        for (const QList<T> &chunk : m_chunks)
            values.append(chunk);
        return values;
    }

    friend bool operator==(const ChunkedList &a, const ChunkedList &b)
    {
        if (a.m_size != b.m_size)
            return false;
        if (a.isSharedWith(b))
            return true;
        return std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // The run holding index `i` and the place in it.
    std::pair<qsizetype, qsizetype> locate(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        if (i < m_chunks.constFirst().size())
            return {0, i};
        const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), i);
        const qsizetype chunk = (after - m_starts.cbegin()) - 1;
        return {chunk, i - m_starts.at(chunk)};
    }
    // As `locate`, where the end of the list counts as the end of the last run and the start as
    // the start of the first.
    std::pair<qsizetype, qsizetype> locateForInsert(qsizetype i) const
    {
        if (i == 0)
            return {0, 0}; // the first run may be one just opened, still empty
        if (i == m_size)
            return {m_chunks.size() - 1, m_chunks.constLast().size()};
        return locate(i);
    }
    const_iterator iteratorAt(qsizetype i) const
    {
        if (i >= m_size)
            return end();
        const auto [chunk, offset] = locate(i);
        return const_iterator(this, i, chunk, offset);
    }
    void shiftStarts(qsizetype chunk, qsizetype by)
    {
        for (qsizetype later = chunk + 1; later < m_starts.size(); ++later)
            m_starts[later] += by;
        m_size += by;
    }
    void split(qsizetype chunk)
    {
        const QList<T> values = m_chunks.at(chunk);
        const qsizetype half = values.size() / 2;
        m_chunks[chunk] = values.first(half);
        m_chunks.insert(chunk + 1, values.sliced(half));
        m_starts.insert(chunk + 1, m_starts.at(chunk) + half);
    }
    // After a removal from `chunk`: an empty run goes, and a small one joins a neighbour when
    // the two fit in one run, so removals never leave a long trail of tiny runs.
    void settle(qsizetype chunk)
    {
        if (m_chunks.at(chunk).isEmpty()) {
            m_chunks.removeAt(chunk);
            m_starts.removeAt(chunk);
            return;
        }
        if (m_chunks.at(chunk).size() >= chunkSize / 4)
            return;
        for (const qsizetype neighbour : {chunk - 1, chunk + 1}) {
            if (neighbour < 0 || neighbour >= m_chunks.size())
                continue;
            if (m_chunks.at(neighbour).size() + m_chunks.at(chunk).size() > chunkSize)
                continue;
            const qsizetype front = std::min(chunk, neighbour);
            m_chunks[front].append(m_chunks.at(front + 1));
            m_chunks.removeAt(front + 1);
            m_starts.removeAt(front + 1);
            return;
        }
    }
    void restart()
    {
        m_starts.resize(m_chunks.size());
        m_size = 0;
        for (qsizetype chunk = 0; chunk < m_chunks.size(); ++chunk) {
            m_starts[chunk] = m_size;
            m_size += m_chunks.at(chunk).size();
        }
    }

    // No run is empty; m_starts[k] is the index of the first value of run k.
    QList<QList<T>> m_chunks;
    QList<qsizetype> m_starts;
    qsizetype m_size = 0;
};

} // namespace kit
