# Vokabro: `make run` builds and starts the app with its built-in content,
# `make test` builds and runs every test. Both install what is missing first.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build content run test bench clean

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
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$(abspath $(BUILD))/xdg \
	  ctest --output-on-failure -j $(JOBS)

bench: content
	@./bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
