# Two entry points; everything else is CMake.
.PHONY: run test build

build:
	scripts/install-deps.sh
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build

# make run ARGS="..." passes arguments to the app.
run: build
	scripts/run.sh $(ARGS)

test:
	scripts/test.sh
