/*
 * Supplies type stubs as source text, either from .pyi files in given directories or from texts
 * built into the program. A lookup tries the directories in order and falls back to the built-in
 * table, which maps exact module names to texts. The texts are plain Python that is parsed later,
 * when an import is bound; nothing here checks them. The binder reads top-level functions and
 * classes, and one syntax error makes it give up the whole text, so an edit to one declaration can
 * cost the types of them all.
 */
#include "check/stubs.h"

#include <array>

#include "base/path.h"
#include "base/text_file.h"

namespace norva {
namespace {

// Served under two module names, so an edit changes both. The raw string ends at the first closing
// parenthesis directly followed by a double quote, so no stub line may contain that pair. In
// use_state the letter T stands in both parameter and result: read as a type variable, it makes
// `use_state(0)` a tuple of an int and a callable that takes an int.
constexpr std::string_view kReact = R"(# Type stub for React hooks and helpers.
from typing import Any, Callable, Optional, Tuple, List, Dict

def component(fn: Any) -> Any:
    ...

def nvx(fn: Any) -> Any:
    ...

def use_state(initial: T) -> Tuple[T, Callable[[T], None]]:
    ...

def use_reducer(reducer: Callable[[S, A], S], initial: S) -> Tuple[S, Callable[[A], None]]:
    ...

def use_ref(initial: T = None) -> T:
    ...

def use_effect(effect: Callable[[], Any], deps: Optional[List[Any]] = None) -> None:
    ...

def use_layout_effect(effect: Callable[[], Any], deps: Optional[List[Any]] = None) -> None:
    ...

def use_insertion_effect(effect: Callable[[], Any], deps: Optional[List[Any]] = None) -> None:
    ...

def use_context(context: T) -> T:
    ...

def use_memo(factory: Callable[[], T], deps: List[Any]) -> T:
    ...

def use_callback(callback: Callable[..., Any], deps: List[Any]) -> Callable[..., Any]:
    ...

def use_transition() -> Tuple[bool, Callable[[Callable[[], Any]], None]]:
    ...

def use_deferred_value(value: Any) -> Any:
    ...

def use_id() -> str:
    ...

def use_imperative_handle(ref: Any, factory: Callable[[], Any], deps: Optional[List[Any]] = None) -> None:
    ...

def use_debug_value(value: Any, formatter: Optional[Callable[[Any], str]] = None) -> None:
    ...

def use(resource: Any) -> Any:
    ...

def create_context(default: Any = None) -> Any:
    ...

def create_element(type: Any, props: Optional[Dict[str, Any]] = None) -> Any:
    ...

def create_ref() -> Any:
    ...

def create_portal(children: Any, container: Any) -> Any:
    ...

def forward_ref(render: Callable[[Any, Any], Any]) -> Any:
    ...

def memo(component: Any, compare: Optional[Callable[[Any, Any], bool]] = None) -> Any:
    ...

def lazy(loader: Callable[[], Any]) -> Any:
    ...

def start_transition(scope: Callable[[], Any]) -> None:
    ...

class Fragment:
    pass

class Suspense:
    pass

class StrictMode:
    pass
)";

// Some hooks are declared again in the next.navigation text, because a lookup reads one text and
// does not follow others. A change to a shared hook such as use_pathname has to be made in both.
constexpr std::string_view kNext = R"(# Type stub for Next.js.
from typing import Any, Callable, Dict, List, Optional

class Router:
    pass

def use_router() -> Router:
    ...

def use_pathname() -> str:
    ...

def use_search_params() -> Any:
    ...

def use_params() -> Dict[str, Any]:
    ...

def use_selected_layout_segment() -> Optional[str]:
    ...

def use_selected_layout_segments() -> List[str]:
    ...

def get_static_props(context: Dict[str, Any]) -> Dict[str, Any]:
    ...

def get_server_side_props(context: Dict[str, Any]) -> Dict[str, Any]:
    ...

def get_static_paths() -> Dict[str, Any]:
    ...

def generate_metadata(params: Dict[str, Any]) -> Dict[str, Any]:
    ...

def generate_static_params() -> List[Dict[str, Any]]:
    ...

class Link:
    pass

class Image:
    pass

class Head:
    pass

class Script:
    pass
)";

// The empty classes are there for their names: the binder gives an imported class the type of that
// name, which is also what the functions here return.
constexpr std::string_view kNextHeaders = R"(# Type stub for next.headers.
from typing import Any, Callable, Dict, List, Optional

class ReadonlyHeaders:
    pass

def headers() -> ReadonlyHeaders:
    ...

class RequestCookie:
    pass

class RequestCookies:
    pass

def cookies() -> RequestCookies:
    ...

class DraftMode:
    pass

def draft_mode() -> DraftMode:
    ...
)";

// The parameter type of user_agent documents the call but is not enforced for an imported name:
// check_call looks in signatures_, while imports are bound as variables.
constexpr std::string_view kNextServer = R"(# Type stub for next.server.
from typing import Any, Callable, Dict, List, Optional

class NextRequest:
    pass

class NextResponse:
    pass

class MiddlewareResponse:
    pass

class UserAgent:
    pass

def user_agent(req: NextRequest) -> UserAgent:
    ...
)";

// use_router gives Any here but Router in the next text, so the type of the same call depends on
// which module the name was imported from.
constexpr std::string_view kNextNavigation = R"(# Type stub for next.navigation.
from typing import Any, Callable, Dict, List, Optional

def use_pathname() -> str:
    ...

def use_search_params() -> Any:
    ...

def use_params() -> Dict[str, Any]:
    ...

def use_router() -> Any:
    ...

def use_selected_layout_segment() -> Optional[str]:
    ...

def use_selected_layout_segments() -> List[str]:
    ...

def redirect(path: str) -> None:
    ...

def permanent_redirect(path: str) -> None:
    ...

def not_found() -> None:
    ...
)";

// The value type in use_params matters: `use_params()["id"]` is a str here, so adding 1 to it is
// reported by check_add. With the Any of the next.navigation text the same expression passes
// without a finding.
constexpr std::string_view kReactRouter = R"(# Type stub for React Router.
from typing import Any, Callable, Dict, List, Optional, Tuple

def use_navigate() -> Callable[[str], None]:
    ...

def use_params() -> Dict[str, str]:
    ...

def use_location() -> Any:
    ...

def use_search_params() -> Tuple[Any, Callable[[Dict[str, str]], None]]:
    ...

def use_route_match() -> Optional[Any]:
    ...

class Link:
    pass

class NavLink:
    pass

class Routes:
    pass

class Route:
    pass

class Outlet:
    pass

class Navigate:
    pass

class BrowserRouter:
    pass

class HashRouter:
    pass
)";

// Results declared as Any take no part in the checks for mixed `+`, while the two counting hooks
// return int and are checked like any other number.
constexpr std::string_view kTanstackQuery = R"(# Type stub for TanStack Query.
from typing import Any, Callable, Dict, List, Optional

def use_query(options: Dict[str, Any]) -> Any:
    ...

def use_mutation(options: Dict[str, Any]) -> Any:
    ...

def use_query_client() -> Any:
    ...

def use_queries(options: Dict[str, Any]) -> List[Any]:
    ...

def use_infinite_query(options: Dict[str, Any]) -> Any:
    ...

def use_is_fetching(filters: Optional[Dict[str, Any]] = None) -> int:
    ...

def use_is_mutating(filters: Optional[Dict[str, Any]] = None) -> int:
    ...

class QueryClient:
    pass

class QueryClientProvider:
    pass
)";

// The icons are functions with capitalised names. A listed one is bound as a callable, and
// infer_call tries that before its rule for capitalised names, so `Check(p)` is Any. An icon that
// is not listed is bound to Any, which is not callable, so calling it falls through to that rule
// and gives a type named after the icon.
constexpr std::string_view kLucide = R"(# Type stub for Lucide icons.
from typing import Any, Callable, Optional

class LucideIcon:
    pass

def ChevronDown(props: Any) -> Any:
    ...
def ChevronUp(props: Any) -> Any:
    ...
def ChevronLeft(props: Any) -> Any:
    ...
def ChevronRight(props: Any) -> Any:
    ...
def Check(props: Any) -> Any:
    ...
def X(props: Any) -> Any:
    ...
def Menu(props: Any) -> Any:
    ...
def Search(props: Any) -> Any:
    ...
def User(props: Any) -> Any:
    ...
def Settings(props: Any) -> Any:
    ...
def Home(props: Any) -> Any:
    ...
def Plus(props: Any) -> Any:
    ...
def Minus(props: Any) -> Any:
    ...
def Loader(props: Any) -> Any:
    ...
def Loader2(props: Any) -> Any:
    ...
)";

// create returns a callable and not plain Any, so calling a variable of that type is typed through
// its signature, here again as Any.
constexpr std::string_view kZustand = R"(# Type stub for Zustand.
from typing import Any, Callable, Optional

def create(state_creator: Callable[..., Any]) -> Callable[..., Any]:
    ...

def create_store(state_creator: Callable[..., Any]) -> Any:
    ...

def persist(config: Callable[..., Any], options: Optional[Any] = None) -> Any:
    ...

def devtools(config: Callable[..., Any], options: Optional[Any] = None) -> Any:
    ...

def immer(config: Callable[..., Any]) -> Any:
    ...

def subscribe_with_selector(config: Callable[..., Any]) -> Any:
    ...
)";

// The signatures spread over several lines end in a trailing comma, which the parser must accept
// or the names of this module all fall back to Any.
constexpr std::string_view kSwr = R"(# Type stub for SWR.
from typing import Any, Callable, Optional

class SWRResponse:
    pass

def use_swr(
    key: Any,
    fetcher: Optional[Callable[..., Any]] = None,
    options: Optional[Any] = None,
) -> SWRResponse:
    ...

def use_swr_infinite(
    get_key: Callable[..., Any],
    fetcher: Optional[Callable[..., Any]] = None,
    options: Optional[Any] = None,
) -> SWRResponse:
    ...

def use_swr_immutable(
    key: Any,
    fetcher: Optional[Callable[..., Any]] = None,
    options: Optional[Any] = None,
) -> SWRResponse:
    ...

def mutate(key: Any, data: Optional[Any] = None, options: Optional[Any] = None) -> Any:
    ...

class SWRConfig:
    pass
)";

// Both form hooks return the same named class, so their results have equal types and can stand in
// for each other.
constexpr std::string_view kReactHookForm = R"(# Type stub for React Hook Form.
from typing import Any, Callable, Dict, List, Optional

class UseFormReturn:
    pass

class FieldValues:
    pass

def use_form(options: Optional[Any] = None) -> UseFormReturn:
    ...

def use_form_context() -> UseFormReturn:
    ...

def use_field_array(options: Any) -> Any:
    ...

def use_watch(options: Optional[Any] = None) -> Any:
    ...

def use_controller(options: Any) -> Any:
    ...

class FormProvider:
    pass

class Controller:
    pass
)";

// Fields and methods inside the class are parsed but not bound, since the binder looks at
// top-level statements alone. `Response(...)` gets its type from the capitalised name, not from
// __init__.
constexpr std::string_view kNorvaWeb = R"(# Type stub for norva.web.
from typing import Any, Callable

class Response:
    status: int
    ok: bool
    headers: Any
    body: Any

    def __init__(self, body: Any = None, init: Any = None) -> None:
        ...

    async def text(self) -> str:
        ...

    async def json(self) -> Any:
        ...

    async def blob(self) -> Any:
        ...

    async def array_buffer(self) -> Any:
        ...

    def clone(self) -> "Response":
        ...

def handler(fn: Callable[..., Any]) -> Any:
    ...
)";

// The rounding constants are annotated names, neither functions nor classes, so importing one
// binds it to Any and not to str. Decimal itself is bound as a named type, and its operator
// methods are not consulted when the name is imported.
constexpr std::string_view kDecimal = R"(# Type stub for decimal.
from typing import Any, Union

ROUND_CEILING: str
ROUND_DOWN: str
ROUND_FLOOR: str
ROUND_HALF_EVEN: str
ROUND_HALF_UP: str
ROUND_UP: str

class Decimal:
    def __init__(self, value: Union[str, int, float] = "0") -> None:
        ...

    def __add__(self, other: Any) -> "Decimal":
        ...

    def __radd__(self, other: Any) -> "Decimal":
        ...

    def __sub__(self, other: Any) -> "Decimal":
        ...

    def __rsub__(self, other: Any) -> "Decimal":
        ...

    def __mul__(self, other: Any) -> "Decimal":
        ...

    def __rmul__(self, other: Any) -> "Decimal":
        ...

    def __truediv__(self, other: Any) -> "Decimal":
        ...

    def __rtruediv__(self, other: Any) -> "Decimal":
        ...

    def __neg__(self) -> "Decimal":
        ...

    def __abs__(self) -> "Decimal":
        ...

    def __pos__(self) -> "Decimal":
        ...

    def __eq__(self, other: Any) -> bool:
        ...

    def __lt__(self, other: Any) -> bool:
        ...

    def __le__(self, other: Any) -> bool:
        ...

    def __gt__(self, other: Any) -> bool:
        ...

    def __ge__(self, other: Any) -> bool:
        ...

    def quantize(self, exp: "Decimal", rounding: str = ROUND_HALF_EVEN) -> "Decimal":
        ...

    def __str__(self) -> str:
        ...

    def __repr__(self) -> str:
        ...
)";

// Here most arithmetic is declared to return Any, where the decimal text names its own class; as
// with that text, importing the class binds just its name.
constexpr std::string_view kFractions = R"(# Type stub for fractions.
from typing import Any, Optional, Union

class Fraction:
    numerator: int
    denominator: int

    def __init__(self, numerator: Union[int, str, float, "Fraction"] = 0, denominator: Optional[int] = None) -> None:
        ...

    def __add__(self, other: Any) -> Any:
        ...

    def __radd__(self, other: Any) -> Any:
        ...

    def __sub__(self, other: Any) -> Any:
        ...

    def __rsub__(self, other: Any) -> Any:
        ...

    def __mul__(self, other: Any) -> Any:
        ...

    def __rmul__(self, other: Any) -> Any:
        ...

    def __truediv__(self, other: Any) -> Any:
        ...

    def __rtruediv__(self, other: Any) -> Any:
        ...

    def __pow__(self, exp: int) -> "Fraction":
        ...

    def __neg__(self) -> "Fraction":
        ...

    def __abs__(self) -> "Fraction":
        ...

    def __pos__(self) -> "Fraction":
        ...

    def __eq__(self, other: Any) -> bool:
        ...

    def __lt__(self, other: Any) -> bool:
        ...

    def __le__(self, other: Any) -> bool:
        ...

    def __gt__(self, other: Any) -> bool:
        ...

    def __ge__(self, other: Any) -> bool:
        ...

    def __str__(self) -> str:
        ...

    def __repr__(self) -> str:
        ...
)";

// The size must follow the number of rows: too small does not compile, too large leaves rows with
// an empty name and text. Several names may share one text. A submodule needs its own row, because
// a missing `next.foo` does not fall back to `next`.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kBuiltinStubs{{
    {"react", kReact},
    {"norva.react", kReact},
    {"next", kNext},
    {"next.headers", kNextHeaders},
    {"next.server", kNextServer},
    {"next.navigation", kNextNavigation},
    {"react_router_dom", kReactRouter},
    {"react_router", kReactRouter},
    {"at_tanstack.react_query", kTanstackQuery},
    {"lucide_react", kLucide},
    {"zustand", kZustand},
    {"swr", kSwr},
    {"react_hook_form", kReactHookForm},
    {"norva.web", kNorvaWeb},
    {"decimal", kDecimal},
    {"fractions", kFractions},
}};

}  // namespace

// The span and its views point at constants with static storage, so callers may keep them for the
// life of the program.
std::span<const std::pair<std::string_view, std::string_view>> builtin_stubs() { return kBuiltinStubs; }

// Compares whole names, case included, and returns a view into the table without copying. The
// first match wins, so a repeated name further down would never be reached.
std::optional<std::string_view> builtin_stub(std::string_view module) {
  for (const auto& [name, text] : kBuiltinStubs)
    if (name == module) return text;
  return std::nullopt;
}

// Returns an owned string, since text read from a file has no lasting storage to point into. A
// file found in a directory replaces the built-in text and is not merged with it: a react.pyi that
// declares use_state alone leaves the other names of that module as Any.
std::optional<std::string> find_stub(std::string_view module,
                                     const std::vector<std::string>& directories) {
  // Dots stay in the file name, so `next.headers` is looked up as next.headers.pyi directly in
  // each directory, not as headers.pyi inside a next folder.
  const std::string file_name = std::string(module) + ".pyi";
  for (const std::string& dir : directories) {
    const std::string candidate = path::join(dir, file_name);
    // A missing file, or a directory of that name, is passed over without an error.
    if (!files::is_regular_file(candidate)) continue;
    Result<std::string> text = files::read_text(candidate);
    if (text) return std::move(text).value();
    // Unreadable or not UTF-8: the next directory may still have one.
  }
  // Reached when no directory gave a readable file; an empty directory list comes straight here.
  // The view is copied to match the owned result.
  if (std::optional<std::string_view> text = builtin_stub(module)) return std::string(*text);
  return std::nullopt;
}

}  // namespace norva
