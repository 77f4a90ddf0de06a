# Vokabro: `make run` builds and starts the app with its built-in content,
# `make test` builds and runs every test, `make install PREFIX=...` installs it,
# `make test-asan` runs every test built with AddressSanitizer and UBSan,
# `make deb` builds the Debian package $(BUILD)/vokabro_<version>_<arch>.deb.
# All of them install what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local
VK_WERROR ?= OFF
BUILD_TYPE ?= RelWithDebInfo
# ccache, where installed, shares compiled objects between clones and build folders: paths
# under the checkout are hashed relative to it, and the build folder's own name is not hashed.
ifneq ($(shell command -v ccache),)
LAUNCHER = -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR = $(CURDIR)
export CCACHE_NOHASHDIR = 1
endif
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVK_WERROR=$(VK_WERROR) $(LAUNCHER)
# Unoptimised with line tables only: instrumented code compiles five times faster than at
# -O2 -g, and a finding still names file and line.
ASAN_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" \
  -DVK_SANITIZE=ON -DVK_BENCH=OFF -DVK_WERROR=$(VK_WERROR) $(LAUNCHER)
TEST_ENV = QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# The content builder of the sanitizer build runs under the same rules as its tests.
SAN_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizers/lsan.supp:print_suppressions=0

.PHONY: all deps configure build content run test install deb bench clean test-asan

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds data/, MuteData/, prompt sounds and Help/ beside the executable;
# unchanged sources are not rebuilt.
content: build
	@if [ -x $(BUILD)/bin/vokabro-content ]; then \
	  $(BUILD)/bin/vokabro-content --content content --out $(BUILD)/bin; \
	fi

run: content
	$(BUILD)/bin/vokabro

test: content
	@mkdir -p $(BUILD)/xdg && chmod 700 $(BUILD)/xdg
	cd $(BUILD) && $(TEST_ENV) XDG_RUNTIME_DIR=$(abspath $(BUILD))/xdg ctest --output-on-failure -j $(JOBS)

# The program, its content, launcher, icon and metainfo under $(PREFIX) (bin/, share/).
install: content
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the same files under /usr (CPack; Depends from dpkg-shlibdeps),
# then lintian: an error fails the target.
deb: content
	@rm -f $(BUILD)/vokabro_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/vokabro_*.deb

# The same suites under AddressSanitizer + UndefinedBehaviorSanitizer, in their own
# build folder; its content reuses the recordings already made for $(BUILD).
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@if [ -d $(BUILD)/content-cache ] && [ ! -d $(ASAN_BUILD)/content-cache ]; then \
	  cp -a $(BUILD)/content-cache $(ASAN_BUILD)/content-cache; fi
	@$(SAN_ENV) $(ASAN_BUILD)/bin/vokabro-content --content content --out $(ASAN_BUILD)/bin
	@mkdir -p $(ASAN_BUILD)/xdg && chmod 700 $(ASAN_BUILD)/xdg
	cd $(ASAN_BUILD) && $(TEST_ENV) XDG_RUNTIME_DIR=$(abspath $(ASAN_BUILD))/xdg \
	  ctest --output-on-failure -j $(JOBS)

bench: content
	@./bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
