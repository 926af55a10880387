#include "parser/ast.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace norva {
namespace {

constexpr std::array<std::string_view, 27> kBinOpNames = {
    "Add",    "Sub",    "Mul",       "Div",        "FloorDiv",        "Mod",     "Pow",
    "MatMul", "Eq",     "NotEq",     "Lt",         "LtEq",            "Gt",      "GtEq",
    "And",    "Or",     "In",        "NotIn",      "Is",              "IsNot",   "BitAnd",
    "BitOr",  "BitXor", "ShiftLeft", "ShiftRight", "NullishCoalesce", "Pipeline"};
constexpr std::array<std::string_view, 27> kBinOpSpellings = {
    "+",  "-",  "*",   "/",      "//", "%",      "**", "@", "==", "!=", "<",  "<=", ">",  ">=",
    "and", "or", "in", "not in", "is", "is not", "&",  "|", "^",  "<<", ">>", "??", "|>"};
constexpr std::array<std::string_view, 4> kUnaryNames = {"Neg", "Pos", "Not", "BitNot"};
constexpr std::array<std::string_view, 4> kUnarySpellings = {"-", "+", "not", "~"};
constexpr std::array<std::string_view, 13> kAugNames = {
    "Add", "Sub", "Mul", "Div", "FloorDiv", "Mod", "Pow", "MatMul", "BitAnd", "BitOr", "BitXor",
    "ShiftLeft", "ShiftRight"};
constexpr std::array<std::string_view, 13> kAugSpellings = {
    "+=", "-=", "*=", "/=", "//=", "%=", "**=", "@=", "&=", "|=", "^=", "<<=", ">>="};
constexpr std::array<BinOp, 13> kAugBinOps = {
    BinOp::Add,    BinOp::Sub,   BinOp::Mul,    BinOp::Div,       BinOp::FloorDiv,
    BinOp::Mod,    BinOp::Pow,   BinOp::MatMul, BinOp::BitAnd,    BinOp::BitOr,
    BinOp::BitXor, BinOp::ShiftLeft, BinOp::ShiftRight};

constexpr std::array<std::string_view, Expr::kKindCount> kExprNames = {
    "IntLiteral", "FloatLiteral", "ImaginaryLiteral", "StringLiteral", "BytesLiteral",
    "FString",    "BoolLiteral",  "NoneLiteral",      "Name",          "Binary",
    "Unary",      "Compare",      "Call",             "Attribute",     "Subscript",
    "Slice",      "List",         "Tuple",            "Dict",          "Set",
    "ListComp",   "DictComp",     "SetComp",          "GeneratorExp",  "Lambda",
    "IfExp",      "Starred",      "Await",            "Yield",         "YieldFrom",
    "NamedExpr"};
constexpr std::array<std::string_view, Stmt::kKindCount> kStmtNames = {
    "ExprStmt", "Assign",   "AugAssign", "FuncDef",          "ClassDef",   "Return",
    "If",       "While",    "For",       "Break",            "Continue",   "Pass",
    "Import",   "ImportSideEffect",      "ImportFrom",       "Try",        "Raise",
    "Assert",   "Global",   "Nonlocal",  "Del",              "With",       "AnnAssign",
    "Match"};
constexpr std::array<std::string_view, Pattern::kKindCount> kPatternNames = {
    "Wildcard", "Capture", "Value", "Class", "Sequence",
    "Mapping",  "Or",      "As",    "Star",  "DottedValue"};

static_assert(std::variant_size_v<Expr::Kind> == Expr::kKindCount);
static_assert(std::variant_size_v<Stmt::Kind> == Stmt::kKindCount);
static_assert(std::variant_size_v<Pattern::Kind> == Pattern::kKindCount);
static_assert(Expr::index_of<Expr::NamedExpr> == 30);
static_assert(Stmt::index_of<Stmt::Match> == 23);
static_assert(Pattern::index_of<Pattern::DottedValue> == 9);

void take(Box<Expr>& child, std::vector<Box<Expr>>& out) {
  if (child) out.push_back(std::move(child));
}

// The record of a kind kept behind a box, or null: without a node, or when
// the record was moved out of the node, leaving an empty box behind.
template <class Record>
constexpr Record* record(Expr* e) {
  if (e == nullptr) return nullptr;
  Box<Record>& held = std::get<Box<Record>>(e->kind);
  return held ? held.get() : nullptr;
}

// The one list of where each kind keeps its boxed children: calls
// `each(child)` on every boxed child of `*e` and says whether kind `tag`
// has any. Without a node (`e == nullptr`) it only answers, which is how
// the destructor's table below is computed at compile time.
template <class Each>
constexpr bool for_each_boxed_child(Expr::Tag tag, Expr* e, Each&& each) {
  switch (tag) {
    case Expr::Tag::Binary:
      if (e != nullptr) {
        auto& k = std::get<Expr::Binary>(e->kind);
        each(k.left);
        each(k.right);
      }
      return true;
    case Expr::Tag::Unary:
      if (e != nullptr) each(std::get<Expr::Unary>(e->kind).operand);
      return true;
    case Expr::Tag::Compare:
      if (auto* k = record<Expr::Compare>(e)) each(k->left);
      return true;
    case Expr::Tag::Call:
      if (auto* k = record<Expr::Call>(e)) each(k->func);
      return true;
    case Expr::Tag::Attribute:
      if (e != nullptr) each(std::get<Expr::Attribute>(e->kind).value);
      return true;
    case Expr::Tag::Subscript:
      if (e != nullptr) {
        auto& k = std::get<Expr::Subscript>(e->kind);
        each(k.value);
        each(k.index);
      }
      return true;
    case Expr::Tag::Slice:
      if (auto* r = record<Expr::Slice>(e)) {
        auto& k = *r;
        each(k.lower);
        each(k.upper);
        each(k.step);
      }
      return true;
    case Expr::Tag::ListComp:
      if (auto* k = record<Expr::ListComp>(e)) each(k->element);
      return true;
    case Expr::Tag::DictComp:
      if (auto* r = record<Expr::DictComp>(e)) {
        auto& k = *r;
        each(k.key);
        each(k.value);
      }
      return true;
    case Expr::Tag::SetComp:
      if (auto* k = record<Expr::SetComp>(e)) each(k->element);
      return true;
    case Expr::Tag::GeneratorExp:
      if (auto* k = record<Expr::GeneratorExp>(e)) each(k->element);
      return true;
    case Expr::Tag::Lambda:
      if (auto* k = record<Expr::Lambda>(e)) each(k->body);
      return true;
    case Expr::Tag::IfExp:
      if (auto* r = record<Expr::IfExp>(e)) {
        auto& k = *r;
        each(k.test);
        each(k.body);
        each(k.orelse);
      }
      return true;
    case Expr::Tag::Starred:
      if (e != nullptr) each(std::get<Expr::Starred>(e->kind).value);
      return true;
    case Expr::Tag::Await:
      if (e != nullptr) each(std::get<Expr::Await>(e->kind).value);
      return true;
    case Expr::Tag::Yield:
      if (e != nullptr) each(std::get<Expr::Yield>(e->kind).value);
      return true;
    case Expr::Tag::YieldFrom:
      if (e != nullptr) each(std::get<Expr::YieldFrom>(e->kind).value);
      return true;
    case Expr::Tag::NamedExpr:
      if (e != nullptr) {
        auto& k = std::get<Expr::NamedExpr>(e->kind);
        each(k.target);
        each(k.value);
      }
      return true;
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::FString:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Name:
    case Expr::Tag::List:
    case Expr::Tag::Tuple:
    case Expr::Tag::Dict:
    case Expr::Tag::Set:
      return false;
  }
  return false;  // a node left without a kind by a failed assignment
}

// Whether each kind holds a boxed child, by the list above.
constexpr std::array<bool, Expr::kKindCount> kHasBoxedChild = [] {
  std::array<bool, Expr::kKindCount> has{};
  for (std::size_t k = 0; k < Expr::kKindCount; ++k) {
    has[k] = for_each_boxed_child(static_cast<Expr::Tag>(k), nullptr, [](Box<Expr>&) {});
  }
  return has;
}();

// Moves the boxed children of `e` into `out`. Children held in lists stay:
// the lists are bounded by the parser's nesting limit, while boxed chains
// (operators, attributes, calls) can be as long as the input.
void detach_boxed_children(Expr& e, std::vector<Box<Expr>>& out) {
  for_each_boxed_child(e.tag(), &e, [&out](Box<Expr>& child) { take(child, out); });
}

// How many boxed levels the running thread is freeing by plain recursion.
// Up to the limit a node frees its boxed children directly, which costs no
// allocation; below it the rest of the tree goes through a work list, so a
// chain as long as the input never deepens the stack further.
thread_local std::size_t t_free_depth = 0;
constexpr std::size_t kRecursiveFreeDepth = 256;

}  // namespace

Expr::~Expr() {
  const std::size_t k = kind.index();
  if (k >= kKindCount || !kHasBoxedChild[k]) return;
  if (t_free_depth < kRecursiveFreeDepth) {
    // Frees the children here, inside the counted depth, and leaves a kind
    // with nothing to free for the member destructors.
    ++t_free_depth;
    kind.emplace<NoneLiteral>();
    --t_free_depth;
    return;
  }
  std::vector<Box<Expr>> pending;
  detach_boxed_children(*this, pending);
  while (!pending.empty()) {
    Box<Expr> node = std::move(pending.back());
    pending.pop_back();
    // Once its boxed children are moved here, freeing the node recurses no
    // further than its (bounded) lists.
    detach_boxed_children(*node, pending);
  }
}

// ---------------------------------------------------------------------------
// The node pool.

#if defined(__SANITIZE_ADDRESS__)
#define NORVA_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVA_NODE_POOL 0
#endif
#endif
#ifndef NORVA_NODE_POOL
#define NORVA_NODE_POOL 1
#endif

namespace detail {
namespace {

// Chunks are aligned to their size, so a slot finds its chunk's header by
// masking its address.
constexpr std::size_t kChunkSize = std::size_t{64} * 1024;
// Chunks are carved out of slabs of this many. An aligned allocation costs
// the heap up to its alignment in unusable padding, and the heap is backed
// by huge pages (`prepare_heap`), where that padding is resident memory:
// asking the heap for each 64 KiB chunk on its own cost a second 64 KiB per
// chunk, the pool's whole size again. Per 1 MiB slab it costs 6%.
constexpr std::size_t kSlabChunks = 16;
constexpr std::size_t kSlabSize = kChunkSize * kSlabChunks;

struct alignas(64) ChunkHeader {
  // Slots handed out and not yet given back, plus `kHeld` while the chunk
  // is some thread's current chunk.
  std::atomic<std::uint64_t> live;
  // The first chunk of the slab this chunk is in; its `slab_live` counts the
  // slab's chunks that are not yet freed, plus `kHeld` while the slab is some
  // thread's current slab.
  ChunkHeader* slab;
  std::atomic<std::uint64_t> slab_live;
};
static_assert(sizeof(ChunkHeader) % kPooledNodeAlign == 0);

// The current chunk's (or slab's) hold: larger than any count of slots, so
// that frees from other threads never bring a chunk that still hands out
// slots to zero.
constexpr std::uint64_t kHeld = std::uint64_t{1} << 32;

[[nodiscard]] ChunkHeader* chunk_of(void* slot) noexcept {
  return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(slot) & ~(kChunkSize - 1));
}

void drop_slab(ChunkHeader* first, std::uint64_t count) noexcept {
  if (first->slab_live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    first->~ChunkHeader();
    std::free(first);
  }
}

// A chunk whose slots are all given back counts as freed in its slab.
void drop(ChunkHeader* chunk, std::uint64_t count) noexcept {
  if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) == count) drop_slab(chunk->slab, 1);
}

// The slab and chunk this thread hands slots out of. Counting the slots
// (and chunks) handed out here, and adding them to the chunk's (and slab's)
// count once when it is left, keeps atomic operations off the allocation
// path.
struct CurrentChunk {
  ChunkHeader* slab = nullptr;
  std::size_t slab_next = 0;  // chunks of `slab` handed out so far
  ChunkHeader* chunk = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::uint64_t handed = 0;

  CurrentChunk() = default;
  CurrentChunk(const CurrentChunk&) = delete;
  CurrentChunk& operator=(const CurrentChunk&) = delete;
  ~CurrentChunk() {
    leave_chunk();
    leave_slab();
  }

  // Trades the hold for the slots handed out; the chunk counts as freed
  // here when every one of them has been given back already.
  void leave_chunk() noexcept {
    if (chunk == nullptr) return;
    drop(chunk, kHeld - handed);
    chunk = nullptr;
    next = end = nullptr;
    handed = 0;
  }
  void leave_slab() noexcept {
    if (slab == nullptr) return;
    drop_slab(slab, kHeld - slab_next);
    slab = nullptr;
    slab_next = 0;
  }

  void* take(std::size_t size) {
    // Every slot keeps the next one aligned.
    size = (size + kPooledNodeAlign - 1) & ~(kPooledNodeAlign - 1);
    if (static_cast<std::size_t>(end - next) < size) {
      leave_chunk();
      if (slab == nullptr || slab_next == kSlabChunks) {
        leave_slab();
        void* memory = std::aligned_alloc(kChunkSize, kSlabSize);
        if (memory == nullptr) throw std::bad_alloc();
        slab = ::new (memory) ChunkHeader{{0}, nullptr, {kHeld}};
        slab->slab = slab;
      }
      char* at = reinterpret_cast<char*>(slab) + slab_next * kChunkSize;
      chunk = slab_next == 0 ? slab : ::new (at) ChunkHeader{{0}, slab, {0}};
      chunk->live.store(kHeld, std::memory_order_relaxed);
      ++slab_next;
      next = at + sizeof(ChunkHeader);
      end = at + kChunkSize;
    }
    void* slot = next;
    next += size;
    ++handed;
    return slot;
  }
};

thread_local bool t_pooling = false;

}  // namespace

void* pooled_node_slot(std::size_t size) {
#if NORVA_NODE_POOL
  if (!t_pooling) return nullptr;
  thread_local CurrentChunk current;
  return current.take(size);
#else
  (void)size;
  return nullptr;
#endif
}

void release_node_slot(void* slot) noexcept { drop(chunk_of(slot), 1); }

PooledNodes::PooledNodes() noexcept : was_(t_pooling) { t_pooling = true; }
PooledNodes::~PooledNodes() { t_pooling = was_; }

}  // namespace detail

std::string_view Expr::kind_name() const { return kExprNames[kind.index()]; }
std::string_view Stmt::kind_name() const { return kStmtNames[kind.index()]; }
std::string_view Pattern::kind_name() const { return kPatternNames[kind.index()]; }

std::string_view binop_name(BinOp op) { return kBinOpNames[static_cast<std::size_t>(op)]; }
std::string_view binop_spelling(BinOp op) { return kBinOpSpellings[static_cast<std::size_t>(op)]; }
std::string_view unaryop_name(UnaryOp op) { return kUnaryNames[static_cast<std::size_t>(op)]; }
std::string_view unaryop_spelling(UnaryOp op) {
  return kUnarySpellings[static_cast<std::size_t>(op)];
}
std::string_view augop_name(AugOp op) { return kAugNames[static_cast<std::size_t>(op)]; }
std::string_view augop_spelling(AugOp op) { return kAugSpellings[static_cast<std::size_t>(op)]; }
BinOp augop_binop(AugOp op) { return kAugBinOps[static_cast<std::size_t>(op)]; }

bool is_comparison(BinOp op) {
  switch (op) {
    case BinOp::Eq:
    case BinOp::NotEq:
    case BinOp::Lt:
    case BinOp::LtEq:
    case BinOp::Gt:
    case BinOp::GtEq:
    case BinOp::In:
    case BinOp::NotIn:
    case BinOp::Is:
    case BinOp::IsNot:
      return true;
    default:
      return false;
  }
}

void push_target_names(const Expr& target, std::vector<std::string>& out) {
  for_each_target_ident(target, [&out](Ident n) { out.emplace_back(n.str()); });
}

}  // namespace norva
